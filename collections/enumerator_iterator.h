#pragma once
#include <optional>
#include <type_traits>
#include <utility>

namespace com::tavrin::kelvos {

// Range-for over an enumerator (MoveNext / Current), keeping every check
// the enumerator makes. The end iterator is the default one.
template <class Enumerator>
class EnumeratorIterator {
public:
    using Value = std::remove_cvref_t<decltype(std::declval<const Enumerator&>().Current())>;

    EnumeratorIterator() = default;
    explicit EnumeratorIterator(Enumerator e) : e_(std::move(e)) { advance(); }
    // A reference, or the view the enumerator gives by value.
    decltype(auto) operator*() const { return e_->Current(); }
    auto operator->() const {
        if constexpr (std::is_reference_v<decltype(e_->Current())>) {
            return &e_->Current();
        } else {
            struct Arrow {
                Value value;
                const Value* operator->() const { return &value; }
            };
            return Arrow{e_->Current()};
        }
    }
    EnumeratorIterator& operator++() {
        advance();
        return *this;
    }
    bool operator==(const EnumeratorIterator& other) const { return done_ == other.done_; }

private:
    void advance() { done_ = !e_->MoveNext(); }
    std::optional<Enumerator> e_;
    bool done_ = true;
};

}  // namespace com::tavrin::kelvos
