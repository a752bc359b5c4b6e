#pragma once
#include <any>
#include <cstddef>
#include <typeinfo>
#include <vector>

namespace com::tavrin::kelvos {

// An array of any element type, as the untyped copy operations receive it:
// its element type, its rank and lower bound, and the elements themselves.
// An array of plain objects has the element type `std::any`.
class UntypedArray {
public:
    UntypedArray(const std::type_info& element_type, size_t length, int rank = 1, int lower_bound = 0)
        : element_type_(&element_type), rank_(rank), lower_bound_(lower_bound), items_(length) {}
    template <class E>
    static UntypedArray Of(size_t length) {
        return UntypedArray(typeid(E), length);
    }
    static UntypedArray Objects(size_t length) { return UntypedArray(typeid(std::any), length); }

    const std::type_info& ElementType() const { return *element_type_; }
    template <class E>
    bool Holds() const {
        return *element_type_ == typeid(E);
    }
    bool HoldsObjects() const { return Holds<std::any>(); }
    int Rank() const { return rank_; }
    int GetLowerBound() const { return lower_bound_; }
    size_t Length() const { return items_.size(); }
    std::any& operator[](size_t i) { return items_.at(i); }
    const std::any& operator[](size_t i) const { return items_.at(i); }

private:
    const std::type_info* element_type_;
    int rank_;
    int lower_bound_;
    std::vector<std::any> items_;
};

// One entry of a map as the untyped enumeration yields it.
struct DictionaryEntry {
    std::any Key;
    std::any Value;
};

}  // namespace com::tavrin::kelvos
