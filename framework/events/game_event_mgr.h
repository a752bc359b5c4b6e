#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/singleton/singleton.h"

namespace com::tavrin::kelvos {

// The arguments of a send.
using EventParams = std::vector<std::any>;

// A handler on the bus: a method of a target object (or a function under a
// target and a tag). Two handlers are equal when they call the same method on
// the same object, so the same method of two objects makes two handlers.
class OnEvent {
public:
    using Fn = std::function<void(int key, const EventParams& param)>;

    template <class C>
    OnEvent(C* target, void (C::*method)(int, const EventParams&))
        : target_(identity(target)),
          method_type_(typeid(method)),
          fn_([target, method](int key, const EventParams& param) { (target->*method)(key, param); }) {
        static_assert(sizeof(method) <= sizeof(method_bytes_));
        std::memcpy(method_bytes_.data(), &method, sizeof(method));
    }
    // A function or closure: equal to another one under the same target and tag.
    OnEvent(const void* target, const void* tag, Fn fn);

    void operator()(int key, const EventParams& param) const { fn_(key, param); }
    friend bool operator==(const OnEvent& a, const OnEvent& b);

private:
    template <class C>
    static const void* identity(C* target) {
        if constexpr (std::is_polymorphic_v<C>) return dynamic_cast<const void*>(target);
        else return target;
    }

    const void* target_;
    std::type_index method_type_;
    std::array<unsigned char, 2 * sizeof(void*)> method_bytes_{};
    Fn fn_;
};

// The layers of the bus. Each layer holds keys 0 to maxEventCount.
struct TEventLayer {
    static constexpr int32_t maxEventCount = 65536;
    enum class LayerEnum : int32_t {
        KERNEL_EVT = 0,
        UI_EVT = 1,
        AUDIO_EVT = 2,
        GAMEPLAY_EVT = 3,
        KELVOS_INTERNAL = 4,
    };
};

// The framework's publish-and-subscribe bus. Handlers of a (layer, key) pair
// run at once, in subscription order, on the sender's stack, and receive the
// composite key layer × 65536 + key.
class GameEventMgr : public Singleton<GameEventMgr> {
public:
    using LayerEnum = TEventLayer::LayerEnum;

    // One subscription list. Handlers may subscribe, unsubscribe and send
    // while a send runs: a handler removed before its turn does not run, one
    // added runs in the same send after the others, and none runs twice.
    class ListenerWrap {
    public:
        bool Add(const OnEvent& listener);
        void Remove(const OnEvent& listener);
        bool Fire(int key, const EventParams& param);
        size_t size() const;

    private:
        struct Entry {
            OnEvent handler;
            bool removed = false;
        };
        void compact();

        // Null until the first Add.
        std::optional<std::vector<std::shared_ptr<Entry>>> mEventList;
        int firing_ = 0;
    };

    template <class T>
    bool Subscribe(T key, const OnEvent& fun, LayerEnum layer) {
        return subscribe(to_key(key), fun, layer, [key] { return key_name(key); });
    }
    template <class T>
    void Unsubscribe(T key, const OnEvent& fun, LayerEnum layer) {
        unsubscribe(to_key(key), fun, layer);
    }
    template <class T>
    bool Send(T key, LayerEnum layer, const EventParams& param = {}) {
        return send(to_key(key), layer, param, [key] { return key_name(key); });
    }
    void CleanUp(LayerEnum layer);
    void CleanUpAll();
    void InitModule() {}

    // Subscription lists currently held (an emptied list stays).
    size_t list_count() const { return mAllListenerMap.size(); }

private:
    friend class SingletonCreator;
    GameEventMgr();

    template <class T>
    static int64_t to_key(T key) {
        static_assert(std::is_enum_v<T> || std::is_integral_v<T>, "event keys are enumerations");
        return static_cast<int64_t>(key);
    }
    template <class T>
    static std::string key_name(T key) {
        if constexpr (requires { event_key_name(key); })
            if (const char* name = event_key_name(key)) return name;
        return std::to_string(static_cast<int64_t>(key));
    }

    using NameFn = std::function<std::string()>;
    bool subscribe(int64_t key, const OnEvent& fun, LayerEnum layer, const NameFn& name);
    void unsubscribe(int64_t key, const OnEvent& fun, LayerEnum layer);
    bool send(int64_t key, LayerEnum layer, const EventParams& param, const NameFn& name);
    static bool in_range(int64_t key, const NameFn& name);

    struct PairHash {
        size_t operator()(const std::pair<int32_t, int64_t>& p) const {
            return std::hash<int64_t>()(p.second * 8 + p.first);
        }
    };
    // Keyed by (layer, key), so that neighbouring layers never share a list.
    std::unordered_map<std::pair<int32_t, int64_t>, std::shared_ptr<ListenerWrap>, PairHash> mAllListenerMap;
};

}  // namespace com::tavrin::kelvos
