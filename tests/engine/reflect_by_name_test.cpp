/*
 * Checks the registry through which methods, properties and component types are reached by text. A
 * component class lists its members in a static bind function, and the tests then reach them in
 * three ways: directly through TypeRegistry, through send_message on a node, and through native
 * messages queued until the next frame. A direct call that does not fit throws ReflectError,
 * send_message stays silent when nobody has the method, and a native message without a receiver is
 * logged. Most component methods add a line to one shared journal, so tests can compare what ran
 * and in which order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/native_messages.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using testing_support::TestEngine;
using Events = std::vector<std::string>;

// Shared by the tests, so it is cleared in SetUp; a line left over from an earlier test would
// break the exact comparisons.
Events journal;

// Has one member for each kind of binding under test: a field, methods with and without an
// argument or a result, one that throws, one bound as private, and properties that can be written,
// only read, or hold a list.
class Door : public Component {
public:
    int speed = 3;  // a scene field, not a property

    void Open() { journal.push_back("Door.Open"); }
    void Say(std::string text) { journal.push_back("Door.Say " + text); }
    int Count() const { return 7; }
    std::string Echo(const std::string& text) const { return text + "!"; }
    // Public in C++; only the private_method entry in bind hides it from ordinary calls by name.
    void Hidden() { journal.push_back("Door.Hidden"); }
    void Fail() { throw std::runtime_error("door jammed"); }

    // The number is cut to an int for the journal, so 2.0 is noted as "Door.Wait 2".
    void Wait(double seconds) { journal.push_back("Door.Wait " + std::to_string(static_cast<int>(seconds))); }

    int level() const { return level_; }
    void set_level(int level) { level_ = level; }
    std::string label() const { return "door"; }
    std::vector<Weak<Node>> hinges() const { return hinges_; }
    // Weak references, so an entry does not keep its node alive and may turn empty.
    std::vector<Weak<Node>> hinges_;

    // Lookups use the texts given here, not the C++ names. A property bound with a getter alone,
    // such as "Label", cannot be set, and "speed" is bound as a field, which property lookups do
    // not see.
    static void bind(ClassBinder<Door>& b) {
        b.field("speed", &Door::speed)
            .method("Open", &Door::Open)
            .method("Say", &Door::Say)
            .method("Count", &Door::Count)
            .method("Echo", &Door::Echo)
            .method("Fail", &Door::Fail)
            .method("Wait", &Door::Wait)
            .private_method("Hidden", &Door::Hidden)
            .property("Level", &Door::level, &Door::set_level)
            .property("Label", &Door::label)
            .property("Hinges", &Door::hinges);
    }

private:
    int level_ = 1;
};

// Takes over the bindings of Door and then binds "Open" again, to a function with another C++
// name, so the entry of the derived class must win.
class SlidingDoor : public Door {
public:
    void Open2() { journal.push_back("SlidingDoor.Open"); }
    static void bind(ClassBinder<SlidingDoor>& b) { b.inherit<Door>().method("Open", &SlidingDoor::Open2); }
};

class Window : public Component {
public:
    void Open() { journal.push_back("Window.Open"); }
    void Say(std::string text) { journal.push_back("Window.Say " + text); }
    static void bind(ClassBinder<Window>& b) { b.method("Open", &Window::Open).method("Say", &Window::Say); }
};

// Binds nothing, so it stands in the tests for a component that has none of the methods being
// sent.
class Plain : public Component {};

class ByNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One registry serves the whole process while SetUp runs for each test, so the same types
        // are added again and again and this must do no harm.
        auto& registry = TypeRegistry::instance();
        registry.add<Door>("CoreTestDoor", "Core.Test.Door");
        registry.add<SlidingDoor>("CoreTestSlidingDoor");
        registry.add<Window>("CoreTestWindow");
        journal.clear();
        node = engine->tree().create_node("Entrance");
        door = node->add_component<Door>();
    }
    TestEngine engine{"reflect"};
    // Both pointers refer to objects in the engine's tree, so they are valid only while the engine
    // lives.
    Node* node = nullptr;
    Door* door = nullptr;
};

TEST_F(ByNameTest, CallsMatchNameVisibilityAndArity) {
    struct Case {
        const char* method;
        // No value means a call without an argument, which is different from passing an argument
        // that is empty.
        std::optional<Value> arg;
        const char* error;  // nullptr: the call succeeds
    };
    // Arguments are checked for number and type without conversion, so the number 5 is not
    // accepted as a text. "Hidden" and the field "speed" give the same error as a name that does
    // not exist.
    const Case cases[] = {
        {"Open", std::nullopt, nullptr},
        {"Say", Value("hi"), nullptr},
        {"Open", Value("extra"), "wrong number of arguments"},
        {"Say", std::nullopt, "wrong number of arguments"},
        {"Say", Value(5), "not a text"},
        {"Wait", Value(2), nullptr},
        {"Wait", Value("soon"), "not a number"},
        {"Hidden", std::nullopt, "no such method"},
        {"speed", std::nullopt, "no such method"},
        {"Missing", std::nullopt, "no such method"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        journal.clear();
        const Value* arg = c.arg ? &*c.arg : nullptr;
        if (c.error) {
            try {
                TypeRegistry::instance().call(*door, c.method, arg);
                // Reached only when the call did not throw, which would otherwise pass unnoticed.
                ADD_FAILURE() << "no error";
            } catch (const ReflectError& e) {
                EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            }
            // A refused call must fail before the method runs, so nothing may have been noted.
            EXPECT_EQ(journal, Events{});
        } else {
            EXPECT_NO_THROW(TypeRegistry::instance().call(*door, c.method, arg));
            EXPECT_EQ(journal.size(), 1u);
        }
    }
}

TEST_F(ByNameTest, CallsReturnValues) {
    auto& registry = TypeRegistry::instance();
    EXPECT_EQ(registry.call(*door, "Count").as_int(), 7);
    Value arg("bell");
    EXPECT_EQ(registry.call(*door, "Echo", &arg).as_string(), "bell!");
    // A method that returns nothing gives a none value rather than an error.
    EXPECT_TRUE(registry.call(*door, "Open").is_none());
}

TEST_F(ByNameTest, PrivateMethodIsReachedByMessagesNotByPublicCalls) {
    auto& registry = TypeRegistry::instance();
    EXPECT_FALSE(registry.has_method(*door, "Hidden"));
    // Passing false as the last argument lifts the restriction to public methods, here and in call
    // below.
    EXPECT_TRUE(registry.has_method(*door, "Hidden", false));
    // Messages do not look at visibility, so the private method runs.
    node->send_message("Hidden");
    EXPECT_EQ(journal, Events{"Door.Hidden"});
    registry.call(*door, "Hidden", nullptr, false);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(ByNameTest, AFieldIsNotAProperty) {
    auto& registry = TypeRegistry::instance();
    EXPECT_TRUE(registry.has_property(*door, "Level"));
    EXPECT_FALSE(registry.has_property(*door, "speed"));
    // The name is known as a field, so the two refusals below come from its kind and not from an
    // unknown name.
    EXPECT_NE(door->type_info()->find_field("speed"), nullptr);
    EXPECT_THROW(registry.get_property(*door, "speed"), ReflectError);
    EXPECT_THROW(registry.set_property(*door, "speed", Value(4)), ReflectError);
    EXPECT_EQ(door->speed, 3);

    EXPECT_EQ(registry.get_property(*door, "Level").as_int(), 1);
    registry.set_property(*door, "Level", Value(9));
    EXPECT_EQ(door->level(), 9);
    EXPECT_EQ(registry.get_property(*door, "Label").as_string(), "door");
    // "Label" was bound without a setter, so writing it is refused.
    EXPECT_THROW(registry.set_property(*door, "Label", Value("x")), ReflectError);

    // A list of objects reads as a list of object values, a dead one as none.
    door->hinges_ = {&door->node(), nullptr};
    Value hinges = registry.get_property(*door, "Hinges");
    // Stops the test on a wrong length, since the lines below index into the list. The dead entry
    // keeps its place: two entries in, two out.
    ASSERT_EQ(hinges.as_list().size(), 2u);
    EXPECT_EQ(hinges.as_list()[0].as_node(), &door->node());
    EXPECT_EQ(hinges.as_list()[1].as_node(), nullptr);
}

TEST_F(ByNameTest, TypesAreFoundByEitherNameAndCreatedByName) {
    auto& registry = TypeRegistry::instance();
    EXPECT_EQ(registry.find("CoreTestDoor"), door->type_info());
    EXPECT_EQ(registry.find("Core.Test.Door"), door->type_info());
    // Whichever name a type was found by, it reports the first of the two it was registered with.
    EXPECT_EQ(door->type_name(), "CoreTestDoor");
    EXPECT_EQ(node->get_component("Core.Test.Door"), door);
    EXPECT_EQ(node->get_component("CoreTestWindow"), nullptr);
    Component* made = engine->tree().create_node("Made")->add_component_by_name("CoreTestWindow");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<Window*>(made), nullptr);
    // An unknown type name gives a null pointer here, not an exception.
    EXPECT_EQ(engine->tree().create_node("None")->add_component_by_name("NoSuchType"), nullptr);
}

TEST_F(ByNameTest, DerivedClassTakesOverAndOverridesItsBase) {
    auto* sliding = engine->tree().create_node("Sliding")->add_component<SlidingDoor>();
    auto& registry = TypeRegistry::instance();
    // The object's own type decides: "Open" finds the new entry, while "Say" below is found among
    // the bindings taken over from Door.
    registry.call(*sliding, "Open");
    Value arg("x");
    registry.call(*sliding, "Say", &arg);
    EXPECT_EQ(journal, (Events{"SlidingDoor.Open", "Door.Say x"}));
    EXPECT_NE(sliding->type_info()->find_field("speed"), nullptr);
    EXPECT_EQ(registry.get_property(*sliding, "Level").as_int(), 1);
}

TEST_F(ByNameTest, MessageReachesEveryBehaviourThatHasTheMethod) {
    node->add_component<Plain>();
    node->add_component<Window>();
    node->send_message("Open");
    node->send_message("Say", Value("hello"));
    // The first message reaches both receivers before the second is sent, and receivers are served
    // in the order they were added: Door from SetUp, then Window. Plain sits between them and is
    // passed over.
    EXPECT_EQ(journal, (Events{"Door.Open", "Window.Open", "Door.Say hello", "Window.Say hello"}));
}

TEST_F(ByNameTest, MessageWithoutAReceiverIsNoError) {
    LogCapture log;
    node->add_component<Plain>();
    node->send_message("NobodyHasThis");
    node->send_message("NobodyHasThis", Value("x"));
    EXPECT_EQ(journal, Events{});
    // Not even a warning is logged, unlike a direct call, which throws for an unknown name.
    EXPECT_EQ(log.count_at_least(LogLevel::Warning), 0u);
}

TEST_F(ByNameTest, AThrowingReceiverIsLoggedAndTheOthersStillGetTheMessage) {
    LogCapture log;
    class Jam : public Component {
    public:
        void Fail() { journal.push_back("Jam.Fail"); }
        static void bind(ClassBinder<Jam>& b) { b.method("Fail", &Jam::Fail); }
    };
    TypeRegistry::instance().add<Jam>("CoreTestJam");
    // Added after the Door from SetUp, so the receiver that throws comes first and Jam is reached
    // only if sending goes on after the exception.
    node->add_component<Jam>();
    node->send_message("Fail");
    // Door.Fail throws without noting anything, which is why only the line from Jam is expected.
    EXPECT_EQ(journal, Events{"Jam.Fail"});
    EXPECT_TRUE(log.contains(LogLevel::Exception, "door jammed"));
}

TEST_F(ByNameTest, NativeMessageIsDeliveredInTheNextFrame) {
    LogCapture log;
    // Native messages name their node by text. Of the three posts, the first can be delivered, the
    // second has no such node and the third no such method.
    engine->native_messages().post("Entrance", "Say", "from native");
    engine->native_messages().post("Nowhere", "Say", "lost");
    engine->native_messages().post("Entrance", "Unknown");
    EXPECT_EQ(journal, Events{});
    engine.frames(1);
    EXPECT_EQ(journal, Events{"Door.Say from native"});
    EXPECT_TRUE(log.contains("Nowhere"));
    EXPECT_TRUE(log.contains("Unknown"));
    // Messages that could not be delivered are dropped after logging, not kept for another try.
    EXPECT_EQ(engine->native_messages().pending(), 0u);
}

// Uses a method without a parameter and one with a text, each sent in both forms. A method of the
// right name but the wrong form must give a warning that says which form was missing, and it must
// not run.
TEST_F(ByNameTest, ANativeMessageInAFormNoReceiverHasIsLoggedNotCountedAsReceived) {
    struct Case {
        const char* method;
        std::optional<std::string> arg;
        const char* logged;  // nullptr: delivered without a warning
        Events delivered;
    };
    const Case cases[] = {
        {"Open", std::string("extra"), "has no receiver taking an argument", {}},
        {"Say", std::nullopt, "has no receiver without an argument", {}},
        {"Open", std::nullopt, nullptr, {"Door.Open"}},
        {"Say", std::string("hi"), nullptr, {"Door.Say hi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.arg ? "(text)" : "()"));
        // Renewed for each case, so that a warning from an earlier one is not counted again.
        LogCapture log;
        journal.clear();
        engine->native_messages().post("Entrance", c.method, c.arg);
        engine.frames(1);
        EXPECT_EQ(journal, c.delivered);
        if (c.logged) EXPECT_TRUE(log.contains(LogLevel::Warning, c.logged));
        else EXPECT_EQ(log.count_at_least(LogLevel::Warning), 0u);
    }
}

}  // namespace
