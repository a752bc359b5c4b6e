#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/guard.h"

namespace engine {

// A multicast notice. Handlers may connect and disconnect, themselves
// included, while it is being raised: a handler removed during a raise is
// not called afterwards, one added during a raise waits for the next one.
// Each handler is guarded: one that throws is logged and the rest still run.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Token = int;

    Token connect(Handler handler) {
        Token token = next_++;
        slots_.push_back(std::make_shared<Slot>(Slot{token, std::move(handler), true}));
        return token;
    }

    void disconnect(Token token) {
        for (auto& slot : slots_)
            if (slot->token == token) slot->live = false;
        std::erase_if(slots_, [token](auto& s) { return s->token == token; });
    }

    void clear() {
        for (auto& slot : slots_) slot->live = false;
        slots_.clear();
    }

    size_t size() const { return slots_.size(); }

    template <class... A>
    void operator()(A&&... args) const {
        auto snapshot = slots_;
        for (auto& slot : snapshot)
            if (slot->live) guarded("signal handler", [&] { slot->handler(args...); });
    }

private:
    struct Slot {
        Token token;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    Token next_ = 1;
};

}  // namespace engine
