/*
 * Delivers events synchronously through a map from (layer, key) to a shared subscription list.
 * Subscribing creates the list on demand; sending finds it, holds a reference and walks it by
 * index. Removal during a walk only marks the entry, and the marked ones are swept when the
 * outermost walk ends, so handlers can change the list they are being called from.
 */
#include "framework/events/game_event_mgr.h"

#include <algorithm>

#include "engine/core/log.h"

namespace com::tavrin::kelvos {

// The tag's pointer bytes fill the start of method_bytes_ and the rest stays zero. The type void
// keeps such a handler from ever equalling one made from a member function, whose type is that of
// its pointer.
OnEvent::OnEvent(const void* target, const void* tag, Fn fn)
    : target_(target), method_type_(typeid(void)), fn_(std::move(fn)) {
    std::memcpy(method_bytes_.data(), &tag, sizeof(tag));
}

bool operator==(const OnEvent& a, const OnEvent& b) {
    return a.target_ == b.target_ && a.method_type_ == b.method_type_ && a.method_bytes_ == b.method_bytes_;
}

bool GameEventMgr::ListenerWrap::Add(const OnEvent& listener) {
    if (!mEventList) mEventList.emplace();
    // Entries marked as removed do not count as duplicates, so a handler may leave and subscribe
    // again during a send.
    for (auto& entry : *mEventList)
        if (!entry->removed && entry->handler == listener) return false;
    mEventList->push_back(std::make_shared<Entry>(Entry{listener}));
    return true;
}

void GameEventMgr::ListenerWrap::Remove(const OnEvent& listener) {
    if (!mEventList) return;
    for (auto& entry : *mEventList) {
        if (entry->removed || !(entry->handler == listener)) continue;
        // While a send walks the list, entries only leave it afterwards, so
        // that no position shifts under the walk.
        entry->removed = true;
        if (firing_ == 0) compact();
        return;
    }
}

bool GameEventMgr::ListenerWrap::Fire(int key, const EventParams& param) {
    if (!mEventList) return false;
    // Counts nested walks, since a handler may send the same event again. Done lowers the count
    // even when a handler throws, and only the outermost walk compacts.
    ++firing_;
    struct Done {
        ListenerWrap& wrap;
        ~Done() {
            if (--wrap.firing_ == 0) wrap.compact();
        }
    } done{*this};
    std::vector<std::shared_ptr<Entry>> ran;
    // The size is read again at every step: handlers added by a handler run
    // in this send too.
    for (size_t i = 0; i < mEventList->size(); ++i) {
        // A copy, not a reference: a handler that subscribes can make the vector reallocate while
        // this entry is still running.
        std::shared_ptr<Entry> entry = (*mEventList)[i];
        if (entry->removed) continue;
        // A handler that left and came back during this send has had its turn.
        if (std::any_of(ran.begin(), ran.end(), [&](auto& r) { return r->handler == entry->handler; })) continue;
        // Recorded before the call, so that a handler which resubscribes itself is already known
        // when its new entry is reached.
        ran.push_back(entry);
        entry->handler(key, param);
    }
    return true;
}

size_t GameEventMgr::ListenerWrap::size() const {
    if (!mEventList) return 0;
    return static_cast<size_t>(std::count_if(mEventList->begin(), mEventList->end(), [](auto& e) { return !e->removed; }));
}

void GameEventMgr::ListenerWrap::compact() {
    if (mEventList) std::erase_if(*mEventList, [](auto& e) { return e->removed; });
}

GameEventMgr::GameEventMgr() { mAllListenerMap.reserve(50); }

// The name comes as a function so that its text is built only when a warning is logged.
bool GameEventMgr::in_range(int64_t key, const NameFn& name) {
    if (key >= 0 && key <= TEventLayer::maxEventCount) return true;
    engine::log_warning("键值超出TEventLayer的极限范围:" + name());
    return false;
}

bool GameEventMgr::subscribe(int64_t key, const OnEvent& fun, LayerEnum layer, const NameFn& name) {
    if (!in_range(key, name)) return false;
    auto& wrap = mAllListenerMap[{static_cast<int32_t>(layer), key}];
    if (!wrap) wrap = std::make_shared<ListenerWrap>();
    if (!wrap->Add(fun)) {
        engine::log_warning("Already Register Same Event:" + name());
        return false;
    }
    return true;
}

void GameEventMgr::unsubscribe(int64_t key, const OnEvent& fun, LayerEnum layer) {
    auto it = mAllListenerMap.find({static_cast<int32_t>(layer), key});
    if (it != mAllListenerMap.end()) it->second->Remove(fun);
}

// False means a key out of range or no list for the pair. True only means that a list exists, even
// if all its handlers have left.
bool GameEventMgr::send(int64_t key, LayerEnum layer, const EventParams& param, const NameFn& name) {
    if (!in_range(key, name)) return false;
    auto it = mAllListenerMap.find({static_cast<int32_t>(layer), key});
    if (it == mAllListenerMap.end()) return false;
    // Held here: a handler may clean the map up while its list is walked.
    std::shared_ptr<ListenerWrap> wrap = it->second;
    // For the handlers only; the lookup uses the pair. Layer 2 with key 1000 gives 2 × 65536 +
    // 1000 = 132072.
    int composite = static_cast<int>(layer) * TEventLayer::maxEventCount + static_cast<int>(key);
    return wrap->Fire(composite, param);
}

// Drops the lists without marking their entries, so a send already walking one of them still
// reaches its remaining handlers.
void GameEventMgr::CleanUp(LayerEnum layer) {
    std::erase_if(mAllListenerMap, [layer](auto& item) { return item.first.first == static_cast<int32_t>(layer); });
}

void GameEventMgr::CleanUpAll() {
    mAllListenerMap = {};
    mAllListenerMap.reserve(50);
}

}  // namespace com::tavrin::kelvos
