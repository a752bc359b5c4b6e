/*
 * Pins down how the event bus behaves, above all when handlers change the subscriptions while a
 * send is under way. Probes subscribe themselves, note their turn in a shared list and may then
 * act on the bus, so the order of calls can be read as a string such as "ABC". Other tests cover
 * the range of keys, the separation of layers, the equality of handlers and errors thrown by a
 * handler. The bus is one object for the whole process, so the fixture empties it before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/events/game_event_mgr.h"
#include "framework/events/t_global_events.h"

namespace framework_tests {

using namespace com::tavrin::kelvos;
using Layer = TEventLayer::LayerEnum;

// A handler that records its turn (and the key it got), then may act on the bus.
struct Probe {
    // The list of turns is optional and not owned; without one the probe only remembers the last
    // key.
    explicit Probe(std::string n, std::vector<std::string>* t = nullptr) : name(std::move(n)), turns(t) {}
    std::string name;
    std::vector<std::string>* turns;
    std::function<void()> action;
    // -1 means not called yet. The keys handed to handlers in these tests are layer * 65536 + key
    // and so not negative.
    int lastKey = -1;

    // The turn is noted before the action runs, so it shows up even when the action throws or
    // takes the probe off the bus.
    void On(int key, const EventParams&) {
        lastKey = key;
        if (turns) turns->push_back(name);
        if (action) action();
    }
    // Makes a new handler on each call. Unsubscribing still works because handlers are equal when
    // object and method are the same. The probe must stay at its address while it is subscribed.
    OnEvent handler() { return OnEvent(this, &Probe::On); }
};

// Probes are locals of the tests and are gone by the time of TearDown. Emptying the bus there
// drops the handlers that still point at them before anything else is sent.
class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override { bus().CleanUpAll(); }
    void TearDown() override { bus().CleanUpAll(); }
    static GameEventMgr& bus() { return GameEventMgr::Instance(); }
};

constexpr auto kKey = TGlobalEvents::PAUSE_GAME;
constexpr auto kLayer = Layer::AUDIO_EVT;

std::string joined(const std::vector<std::string>& turns) {
    std::string out;
    for (auto& t : turns) out += t;
    return out;
}

// firstSend is the order of turns in the send during which the list changes, secondSend the order
// in the send after it, with the same actions still wired.
struct ChangeCase {
    const char* name;
    // Wires the actions of A, B, C (subscribed in that order) and D (not subscribed).
    std::function<void(Probe& a, Probe& b, Probe& c, Probe& d)> wire;
    const char* firstSend;
    const char* secondSend;
};

// The expected strings give the rules: a removal counts at once, a newcomer is appended and still
// reached, and a handler that has had its turn does not get another in the same walk. Clearing the
// whole bus is different: the walk under way still reaches B and C, and only the next send finds
// nobody.
TEST_F(EventBusTest, HandlersThatChangeTheListDuringASend) {
    auto sub = [](Probe& p) { bus().Subscribe(kKey, p.handler(), kLayer); };
    auto unsub = [](Probe& p) { bus().Unsubscribe(kKey, p.handler(), kLayer); };
    const std::vector<ChangeCase> cases = {
        {"a handler that leaves does not stop the ones after it",
         [&](Probe& a, Probe&, Probe&, Probe&) { a.action = [&] { unsub(a); }; }, "ABC", "BC"},
        {"a handler removed by an earlier one does not run",
         [&](Probe& a, Probe& b, Probe&, Probe&) { a.action = [&] { unsub(b); }; }, "AC", "AC"},
        {"removing the handler before keeps the walk in place",
         [&](Probe& a, Probe& b, Probe&, Probe&) { b.action = [&] { unsub(a); }; }, "ABC", "BC"},
        {"a handler subscribed during a send runs in it, last",
         [&](Probe& a, Probe&, Probe&, Probe& d) { a.action = [&] { sub(d); }; }, "ABCD", "ABCD"},
        {"a handler that leaves and comes back runs once",
         [&](Probe& a, Probe&, Probe&, Probe&) {
             // A has already run, so moving to the end must not give it a second turn in this
             // send. The new place shows in the next one, "BCA".
             a.action = [&] {
                 unsub(a);
                 sub(a);
             };
         },
         "ABC", "BCA"},
        {"one not yet run that leaves and comes back runs once, last",
         [&](Probe& a, Probe&, Probe& c, Probe&) {
             // C is taken off before its turn and put back at the end, where it runs once and not
             // twice.
             a.action = [&] {
                 unsub(c);
                 sub(c);
             };
         },
         "ABC", "ABC"},
        {"a handler that removes itself and the rest",
         [&](Probe& a, Probe& b, Probe& c, Probe&) {
             // B leaves while it is running and takes C along. The walk ends after "AB", and only
             // A is left for the next send.
             b.action = [&] {
                 unsub(b);
                 unsub(c);
             };
             (void)a;
         },
         "AB", "A"},
        {"a send from inside a send runs everyone in it",
         [&](Probe& a, Probe&, Probe&, Probe&) {
             // Shared ownership is needed because wire returns before the action runs. The flag
             // lets A send only once: outer A, then inner A, B, C, then outer B, C, which gives
             // "AABCBC".
             auto nested = std::make_shared<bool>(false);
             a.action = [nested] {
                 if (*nested) return;
                 *nested = true;
                 bus().Send(kKey, kLayer);
             };
         },
         "AABCBC", "ABC"},
        {"clearing the whole bus lets the send end its walk",
         [&](Probe& a, Probe&, Probe&, Probe&) { a.action = [] { bus().CleanUpAll(); }; }, "ABC", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The probes of the previous case no longer exist, so their handlers must be gone before
        // anything is sent again.
        bus().CleanUpAll();
        std::vector<std::string> turns;
        Probe a{"A", &turns}, b{"B", &turns}, c{"C", &turns}, d{"D", &turns};
        test.wire(a, b, c, d);
        sub(a);
        sub(b);
        sub(c);
        bus().Send(kKey, kLayer);
        EXPECT_EQ(joined(turns), test.firstSend);
        turns.clear();
        // Where A subscribes D, this send makes A offer D a second time. The duplicate is refused
        // and D still runs once.
        bus().Send(kKey, kLayer);
        EXPECT_EQ(joined(turns), test.secondSend);
    }
}

// The result tells whether a list exists, not whether anyone was called. Before the first
// subscription it is false; after the last handler leaves, the empty list remains and it is true.
TEST_F(EventBusTest, SendReportsWhetherAListExists) {
    Probe a{"A"};
    EXPECT_FALSE(bus().Send(kKey, kLayer));
    ASSERT_TRUE(bus().Subscribe(kKey, a.handler(), kLayer));
    bus().Unsubscribe(kKey, a.handler(), kLayer);
    a.lastKey = -1;
    EXPECT_TRUE(bus().Send(kKey, kLayer));
    EXPECT_EQ(a.lastKey, -1);
}

// 65536 is the highest key a layer takes; 65537 and -1 are refused. Subscribe and Send then return
// false with a warning, while Unsubscribe stays silent.
TEST_F(EventBusTest, KeysOutsideALayerAreRefusedWithAWarning) {
    Probe a{"A"};
    auto key = [](int k) { return static_cast<TGlobalEvents>(k); };
    {
        engine::LogCapture log;
        EXPECT_TRUE(bus().Subscribe(key(65536), a.handler(), Layer::KERNEL_EVT));
        EXPECT_TRUE(bus().Send(key(65536), Layer::KERNEL_EVT));
        EXPECT_EQ(log.count_at_least(engine::LogLevel::Warning), 0u);
    }
    for (int refused : {65537, -1}) {
        SCOPED_TRACE(refused);
        engine::LogCapture log;
        EXPECT_FALSE(bus().Subscribe(key(refused), a.handler(), Layer::UI_EVT));
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "键值超出TEventLayer的极限范围:" + std::to_string(refused)));
        // Cleared so that the next check sees the warning of Send and not the one left by
        // Subscribe.
        log.clear();
        EXPECT_FALSE(bus().Send(key(refused), Layer::UI_EVT));
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "键值超出TEventLayer的极限范围:" + std::to_string(refused)));
        log.clear();
        bus().Unsubscribe(key(refused), a.handler(), Layer::UI_EVT);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(EventBusTest, EachLayerAndKeyHasItsOwnListAndHandlersGetTheCompositeKey) {
    Probe kernelTop{"kernel65536"}, uiZero{"ui0"}, focus{"focus"}, background{"background"}, uiFocus{"uiFocus"};
    auto key = [](int k) { return static_cast<TGlobalEvents>(k); };
    // 0 × 65536 + 65536 and 1 × 65536 + 0 are the same number, not the same pair.
    bus().Subscribe(key(65536), kernelTop.handler(), Layer::KERNEL_EVT);
    bus().Subscribe(key(0), uiZero.handler(), Layer::UI_EVT);
    bus().Subscribe(TGlobalEvents::APP_ISFOCUS, focus.handler(), Layer::KERNEL_EVT);
    bus().Subscribe(TGlobalEvents::APP_ISBACKGROUND, background.handler(), Layer::KERNEL_EVT);
    bus().Subscribe(TGlobalEvents::APP_ISFOCUS, uiFocus.handler(), Layer::UI_EVT);

    bus().Send(key(0), Layer::UI_EVT);
    // 1 * 65536 + 0 is also the number that key 65536 of layer 0 would give. The kernel probe must
    // stay silent all the same, so lists cannot be found by that number alone.
    EXPECT_EQ(uiZero.lastKey, 65536);
    EXPECT_EQ(kernelTop.lastKey, -1);

    bus().Send(TGlobalEvents::APP_ISFOCUS, Layer::KERNEL_EVT);
    EXPECT_EQ(focus.lastKey, 1003);
    EXPECT_EQ(background.lastKey, -1);
    EXPECT_EQ(uiFocus.lastKey, -1);

    Probe pause{"pause"};
    bus().Subscribe(TGlobalEvents::PAUSE_GAME, pause.handler(), Layer::AUDIO_EVT);
    bus().Send(TGlobalEvents::PAUSE_GAME, Layer::AUDIO_EVT);
    EXPECT_EQ(pause.lastKey, 2 * 65536 + 1000);

    // Cleaning one layer leaves its neighbour alone.
    bus().CleanUp(Layer::KERNEL_EVT);
    // Cleaning a layer removes the list itself, so Send returns false here, whereas unsubscribing
    // the last handler leaves an empty list behind.
    EXPECT_FALSE(bus().Send(key(65536), Layer::KERNEL_EVT));
    EXPECT_TRUE(bus().Send(key(0), Layer::UI_EVT));
}

// Two probes share a method but are different objects, so both get in. A second handler made from
// the first probe counts as a duplicate and is refused with a warning that names the event.
TEST_F(EventBusTest, EqualHandlersAreTheSameMethodOnTheSameObject) {
    Probe first{"first"}, second{"second"};
    engine::LogCapture log;
    EXPECT_TRUE(bus().Subscribe(kKey, first.handler(), kLayer));
    EXPECT_TRUE(bus().Subscribe(kKey, second.handler(), kLayer));
    EXPECT_FALSE(bus().Subscribe(kKey, first.handler(), kLayer));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Already Register Same Event:PAUSE_GAME"));

    std::vector<std::string> turns;
    // Set after subscribing on purpose or not, this still works: the handler refers to the probe
    // itself and sees its later state.
    first.turns = second.turns = &turns;
    bus().Send(kKey, kLayer);
    EXPECT_EQ(joined(turns), "firstsecond");
}

// B takes A off and then throws. The error passes through Send, so C gets no turn, but the removal
// holds and the next send reaches B and C.
TEST_F(EventBusTest, AHandlerErrorReachesTheSenderAndLeavesTheListWhole) {
    std::vector<std::string> turns;
    Probe a{"A", &turns}, b{"B", &turns}, c{"C", &turns};
    bool fail = true;
    b.action = [&] {
        bus().Unsubscribe(kKey, a.handler(), kLayer);
        if (fail) throw std::runtime_error("handler failed");
    };
    bus().Subscribe(kKey, a.handler(), kLayer);
    bus().Subscribe(kKey, b.handler(), kLayer);
    bus().Subscribe(kKey, c.handler(), kLayer);
    EXPECT_THROW(bus().Send(kKey, kLayer), std::runtime_error);
    EXPECT_EQ(joined(turns), "AB");

    fail = false;
    turns.clear();
    bus().Send(kKey, kLayer);
    EXPECT_EQ(joined(turns), "BC");
}

}  // namespace framework_tests
