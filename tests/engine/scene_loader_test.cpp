/*
 * Loads scenes and templates from JSON and checks the node tree that results, the filled fields,
 * the injected references and the order of creation callbacks. The component classes here bind
 * their members to JSON names or injection ids and are registered under the type names that the
 * scene texts use. A load builds the objects, resolves references, runs installers and injects,
 * and only then wakes components, so what an awake writes to the shared journal proves that the
 * earlier steps were done. Faulty input has to be logged while the rest of the scene still loads,
 * and a file that is no scene at all is refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/injector.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using nlohmann::json;
using testing_support::TempDir;
using testing_support::TestEngine;
using Events = std::vector<std::string>;

Events journal;

// The values skip 1, so a 2 in the scene can reach Angry only as the enumerator's value, not as
// its position.
enum class Mood { Calm = 0, Angry = 2 };

class Target : public Component {
public:
    int value = 0;
    static void bind(ClassBinder<Target>& b) { b.field("value", &Target::value); }
};

// Derives from Target, so a lookup for Target accepts both classes and only a component name in
// the reference tells them apart. inherit brings in the "value" binding of the base.
class OtherTarget : public Target {
public:
    static void bind(ClassBinder<OtherTarget>& b) { b.inherit<Target>(); }
};

// A plain record and not a component. It lets the tests nest fields, including a node reference,
// inside a single value and inside a list.
struct Slot {
    std::string key;
    int count = 0;
    Weak<Node> target;
    static void fields(RecordBinder<Slot>& b) {
        b.field("key", &Slot::key).field("count", &Slot::count).field("target", &Slot::target);
    }
};

// One field of every kind a scene can fill.
class Fields : public Component {
public:
    bool flag = false;
    bool flag_from_int = false;
    int count = 0;
    float speed = 0;
    Mood mood = Mood::Calm;
    std::string label;
    Vec2 offset;
    // Starts at nines so that a short array shows its effect: [3, 4] must give (3, 4, 0), with z
    // written and not left at 9.
    Vec3 position{9, 9, 9};
    // Alpha starts at 0, so the 1 expected after loading a three-part colour must come from the
    // loader.
    Color tint{0, 0, 0, 0};
    Weak<Node> node;
    Weak<Target> target;
    // Filled from a reference that also names a component type, unlike target, which takes the
    // first match on the node.
    Weak<Target> named_target;
    Weak<Node> cleared;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<Weak<Node>> nodes;
    Slot slot;
    std::vector<Slot> slots;

    // Records which node the reference points to at the moment of waking. "none" here would mean
    // that awake ran before the references were resolved.
    void awake() override { journal.push_back("Fields.awake " + node_name()); }

    std::string node_name() const { return node.get() ? node->name() : "none"; }

    static void bind(ClassBinder<Fields>& b) {
        b.field("flag", &Fields::flag)
            .field("flagFromInt", &Fields::flag_from_int)
            .field("count", &Fields::count)
            .field("speed", &Fields::speed)
            .field("mood", &Fields::mood)
            .field("label", &Fields::label)
            .field("offset", &Fields::offset)
            .field("position", &Fields::position)
            .field("tint", &Fields::tint)
            .field("node", &Fields::node)
            .field("target", &Fields::target)
            .field("namedTarget", &Fields::named_target)
            .field("cleared", &Fields::cleared)
            .field("numbers", &Fields::numbers)
            .field("words", &Fields::words)
            .field("nodes", &Fields::nodes)
            .field("slot", &Fields::slot)
            .field("slots", &Fields::slots);
    }
};

class Service : public Component {
public:
    static void bind(ClassBinder<Service>&) {}
};

// Binds the scene's services under ids, from its own scene fields.
class Installer : public Component, public SceneInstaller {
public:
    // Both fields come from the scene and are read in install_bindings, so references have to be
    // resolved before installers run.
    Weak<Service> service;
    Weak<Node> board;
    void install_bindings(Injector& injector) override {
        journal.push_back("install");
        // Converted to the base pointer first, so the Value is built from a Component* and not
        // from the concrete class.
        injector.bind("Service", Value(static_cast<Component*>(service.get())));
        injector.bind("Board", Value(board.get()));
        // Binds a node under an id that Consumer injects into a Service field. The mismatch is
        // deliberate and exercises the wrong-type path.
        injector.bind("BoardAsService", Value(board.get()));
    }
    static void bind(ClassBinder<Installer>& b) { b.field("service", &Installer::service).field("board", &Installer::board); }
};

// Its four injected members cover two bindings that fit, one id that nobody binds and one whose
// value has the wrong type. The last two must stay empty without disturbing the first two.
class Consumer : public Component {
public:
    Weak<Service> service;
    Weak<Node> board;
    Weak<Service> missing;
    Weak<Service> wrong;
    void awake() override {
        // Puts the injected state into the journal at waking time, so a single entry proves both
        // that injection worked and that it came first.
        journal.push_back(std::string("Consumer.awake service=") + (service ? "set" : "none") +
                          " board=" + (board ? board->name() : "none"));
    }
    static void bind(ClassBinder<Consumer>& b) {
        b.inject("Service", &Consumer::service)
            .inject("Board", &Consumer::board)
            .inject("Missing", &Consumer::missing)
            .inject("BoardAsService", &Consumer::wrong);
    }
};

class Ordered : public Component {
public:
    std::string tag;
    void awake() override { journal.push_back(tag + ".awake"); }
    void on_enable() override { journal.push_back(tag + ".enable"); }
    static void bind(ClassBinder<Ordered>& b) { b.field("tag", &Ordered::tag); }
};

// Takes over the "tag" binding and adds an order value of -5, so it wakes before a plain Ordered
// anywhere in the scene.
class EarlyOrdered : public Ordered {
public:
    static void bind(ClassBinder<EarlyOrdered>& b) { b.inherit<Ordered>().order(-5); }
};

void write(const std::filesystem::path& file, const json& j) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is fully on
    // disk before the loader opens the file.
    std::ofstream(file) << j.dump(2);
}

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& registry = TypeRegistry::instance();
        registry.add<Target>("CoreTestTarget");
        registry.add<OtherTarget>("CoreTestOtherTarget");
        registry.add<Fields>("CoreTestFields");
        registry.add<Service>("CoreTestService");
        registry.add<Installer>("CoreTestInstaller");
        registry.add<Consumer>("CoreTestConsumer");
        registry.add<Ordered>("CoreTestOrdered");
        registry.add<EarlyOrdered>("CoreTestEarlyOrdered");
        journal.clear();
        // Lets a scene name a template by its file name without the extension: "Dialog" stands for
        // Dialog.json in this directory.
        loader.set_template_dir(templates.path());
    }
    // Gives null when the active scene has no root of that name, which the tests use to show that
    // an object was not built.
    Node* root(const std::string& name) { return engine->tree().active_scene().find_root(name); }

    TestEngine engine{"loader"};
    TempDir templates{"templates"};
    // Declared after the engine because it is constructed from the engine's tree. Members are
    // destroyed in reverse, so the loader also goes before that tree.
    SceneLoader loader{engine->tree()};
};

TEST_F(SceneLoaderTest, FieldsOfEveryKind) {
    json scene = json::parse(R"({
      "objects": [
        { "name": "Holder", "components": [ { "type": "CoreTestFields", "fields": {
            "flag": true, "flagFromInt": 1, "count": 42, "speed": 2.5, "mood": 2, "label": "text",
            "offset": [1, 2], "position": [3, 4], "tint": [0.5, 0.25, 1],
            "node": { "ref": "Board/Row/Cell" },
            "target": { "ref": "Board/Row" },
            "namedTarget": { "ref": "Board/Row", "component": "CoreTestOtherTarget" },
            "cleared": null,
            "numbers": [1, 2, 3], "words": ["a", "b"],
            "nodes": [ "Board", { "ref": "Board/Row/Cell" } ],
            "slot": { "key": "k", "count": 5, "target": { "ref": "Board/Row" } },
            "slots": [ { "key": "first" }, { "key": "second", "target": "Board" } ] } } ] },
        { "name": "Board", "children": [ { "name": "Row",
            "components": [ { "type": "CoreTestTarget", "fields": { "value": 1 } },
                            { "type": "CoreTestOtherTarget", "fields": { "value": 2 } } ],
            "children": [ { "name": "Cell" } ] } ] }
      ] })");
    LogCapture log;
    ASSERT_TRUE(loader.load_scene_json(scene));
    // Nothing in this scene should even warn, so a field form that the loader only half accepts
    // would be noticed here.
    EXPECT_EQ(log.count_at_least(LogLevel::Warning), 0u);

    auto* f = root("Holder")->get_component<Fields>();
    ASSERT_NE(f, nullptr);
    Node* row = root("Board")->find("Row");
    EXPECT_TRUE(f->flag);
    EXPECT_TRUE(f->flag_from_int);
    EXPECT_EQ(f->count, 42);
    EXPECT_FLOAT_EQ(f->speed, 2.5f);
    EXPECT_EQ(f->mood, Mood::Angry);
    EXPECT_EQ(f->label, "text");
    EXPECT_EQ(f->offset, (Vec2{1, 2}));
    // Two numbers for a three-part vector: the third part becomes 0.
    EXPECT_EQ(f->position, (Vec3{3, 4, 0}));
    // Three numbers for a colour: alpha becomes 1, which is opaque.
    EXPECT_EQ(f->tint, (Color{0.5f, 0.25f, 1, 1}));
    // References to objects built later in the file resolve too.
    EXPECT_EQ(f->node.get(), row->find("Cell"));
    ASSERT_TRUE(f->target);
    EXPECT_EQ(f->target->value, 1);  // the first component of the type
    ASSERT_TRUE(f->named_target);
    // Row holds a Target with value 1 and an OtherTarget with value 2. Naming the component type
    // in the reference skips the first.
    EXPECT_EQ(f->named_target->value, 2);
    EXPECT_FALSE(f->cleared);
    EXPECT_EQ(f->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f->words, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(f->nodes.size(), 2u);
    // The scene gives this entry as a bare string and the next as an object with "ref". Both forms
    // resolve the same way.
    EXPECT_EQ(f->nodes[0].get(), root("Board"));
    EXPECT_EQ(f->nodes[1].get(), row->find("Cell"));
    EXPECT_EQ(f->slot.key, "k");
    EXPECT_EQ(f->slot.count, 5);
    EXPECT_EQ(f->slot.target.get(), row);
    ASSERT_EQ(f->slots.size(), 2u);
    EXPECT_EQ(f->slots[0].key, "first");
    // The first record names no target, so the reference keeps its empty default.
    EXPECT_FALSE(f->slots[0].target);
    EXPECT_EQ(f->slots[1].target.get(), root("Board"));
    // Awake comes after every reference is in place.
    EXPECT_EQ(journal, Events{"Fields.awake Cell"});
}

TEST_F(SceneLoaderTest, NamesActiveFlagsAndLayout) {
    json scene = json::parse(R"({ "objects": [
        { "name": "/", "children": [ { "name": "[WebBtn]https://example.com/x", "active": false } ] },
        { "name": "Panel", "stretch": true },
        { "name": "Box", "rect": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pos": [10, -20], "size": [30, 40],
                                   "pivot": [0, 1], "rotation": 90, "scale": [2, 2] } },
        { } ] })");
    ASSERT_TRUE(loader.load_scene_json(scene));
    // The slash also separates the parts of a path, but a root's name is compared whole, so a node
    // may be called just that.
    Node* slash = root("/");
    ASSERT_NE(slash, nullptr);
    // find_child takes the name literally. The slashes in this one would be read as path steps by
    // find.
    Node* web = slash->find_child("[WebBtn]https://example.com/x");
    ASSERT_NE(web, nullptr);
    EXPECT_FALSE(web->active_self());
    // The child's inactive flag has no effect upwards.
    EXPECT_TRUE(slash->active_in_hierarchy());
    const RectTransform& panel = root("Panel")->rect();
    // "stretch" is short for anchors at opposite corners with no size of its own, so the panel
    // fills its parent.
    EXPECT_EQ(panel.anchor_min, (Vec2{0, 0}));
    EXPECT_EQ(panel.anchor_max, (Vec2{1, 1}));
    EXPECT_EQ(panel.size_delta, (Vec2{0, 0}));
    const RectTransform& box = root("Box")->rect();
    EXPECT_EQ(box.anchor_min, (Vec2{0, 1}));
    EXPECT_EQ(box.anchored_position, (Vec2{10, -20}));
    EXPECT_EQ(box.size_delta, (Vec2{30, 40}));
    EXPECT_EQ(box.pivot, (Vec2{0, 1}));
    EXPECT_EQ(box.rotation, 90);
    EXPECT_EQ(box.scale, (Vec2{2, 2}));
    // The empty object at the end of the scene still becomes a node, under this default name.
    EXPECT_NE(root("GameObject"), nullptr);
}

TEST_F(SceneLoaderTest, WhatCannotBeResolvedIsLoggedAndTheRestLoads) {
    json scene = json::parse(R"({ "objects": [
        { "name": "A", "components": [ { "type": "NoSuchType" },
                                       { "type": "CoreTestFields", "fields": {
                                           "nosuchfield": 1, "count": "not a number", "label": "kept",
                                           "node": { "ref": "Nowhere/Child" },
                                           "target": { "ref": "B" } } } ] },
        { "name": "B" },
        42,
        { "name": "C", "template": "Missing" },
        { "name": "D", "children": [ { "name": "E" } ] } ] })");
    LogCapture log;
    // Single faults do not fail the load. The result tells only that the scene as a whole was
    // usable.
    ASSERT_TRUE(loader.load_scene_json(scene));
    EXPECT_TRUE(log.contains(LogLevel::Error, "NoSuchType"));
    EXPECT_TRUE(log.contains("nosuchfield"));
    EXPECT_TRUE(log.contains("count"));
    EXPECT_TRUE(log.contains("Nowhere/Child"));
    EXPECT_TRUE(log.contains("Missing"));
    auto* f = root("A")->get_component<Fields>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->label, "kept");
    // The text could not be turned into a number, so the member keeps its initial value, while the
    // label after it is still set.
    EXPECT_EQ(f->count, 0);
    EXPECT_FALSE(f->node);
    // Node B exists but carries no Target component, so the reference resolves to nothing.
    EXPECT_FALSE(f->target);
    EXPECT_NE(root("B"), nullptr);
    // An object whose template cannot be found is left out altogether instead of appearing as an
    // empty node.
    EXPECT_EQ(root("C"), nullptr);
    ASSERT_NE(root("D"), nullptr);
    EXPECT_NE(root("D")->find("E"), nullptr);
}

TEST_F(SceneLoaderTest, BadFilesAreRefusedWithoutACrash) {
    LogCapture log;
    // The first text does not parse. The other two are valid JSON whose top level is not an
    // object, so they must be turned down after parsing.
    const std::pair<const char*, const char*> files[] = {
        {"garbage.json", "{ not json"},
        {"list.json", "[1, 2, 3]"},
        {"number.json", "7"},
    };
    for (auto& [name, text] : files) {
        SCOPED_TRACE(name);
        std::ofstream(templates.path() / name) << text;
        EXPECT_FALSE(loader.load_scene_file(templates.path() / name));
        EXPECT_EQ(loader.instantiate(templates.path() / name, nullptr), nullptr);
    }
    EXPECT_FALSE(loader.load_scene_file(templates.path() / "absent.json"));
    EXPECT_FALSE(loader.load_scene_json(json::array()));
    // An object at the top level is enough to be accepted. An "objects" entry that is no list
    // counts as an empty scene and returns true.
    EXPECT_TRUE(loader.load_scene_json(json::parse(R"({ "objects": 5 })")));
    EXPECT_TRUE(engine->tree().active_scene().roots().empty());
    // Three files refused by two calls each, the absent file and the bare array make eight
    // refusals, so five is a lower bound and not the exact number.
    EXPECT_GE(log.count_at_least(LogLevel::Error), 5u);
    // Creation steps are not left held back by a failed load.
    EXPECT_FALSE(engine->tree().awake_suspended());
    // The component wakes inside add_component, before the tag is assigned. That is why the
    // entries below have nothing in front of the dot.
    engine->tree().create_node("After")->add_component<Ordered>()->tag = "x";
    EXPECT_EQ(journal, (Events{".awake", ".enable"}));
}

TEST_F(SceneLoaderTest, InactiveAtLoadWakesAtFirstActivationWithItsFieldsSet) {
    json scene = json::parse(R"({ "objects": [
        { "name": "Hidden", "active": false, "children": [
            { "name": "Inner", "components": [ { "type": "CoreTestFields", "fields": {
                "count": 3, "node": { "ref": "Shown" } } } ] } ] },
        { "name": "Shown", "components": [ { "type": "CoreTestOrdered", "fields": { "tag": "shown" } },
                                           { "type": "CoreTestOrdered", "enabled": false,
                                             "fields": { "tag": "disabled" } } ] } ] })");
    ASSERT_TRUE(loader.load_scene_json(scene));
    // A disabled component on an active node is woken but not enabled, and the one under the
    // inactive root does not appear at all.
    EXPECT_EQ(journal, (Events{"shown.awake", "shown.enable", "disabled.awake"}));
    auto* f = root("Hidden")->find("Inner")->get_component<Fields>();
    EXPECT_FALSE(f->awoken());
    // Fields and references are filled in for inactive objects too. Only the waking is put off, so
    // the activation below needs nothing more from the loader.
    EXPECT_EQ(f->count, 3);
    EXPECT_EQ(f->node.get(), root("Shown"));
    journal.clear();
    root("Hidden")->set_active(true);
    EXPECT_EQ(journal, Events{"Fields.awake Shown"});
}

TEST_F(SceneLoaderTest, CreationFollowsClassOrderThenHierarchy) {
    json scene = json::parse(R"({ "objects": [
        { "name": "A", "components": [ { "type": "CoreTestOrdered", "fields": { "tag": "a" } } ],
          "children": [ { "name": "A1", "components": [ { "type": "CoreTestEarlyOrdered", "fields": { "tag": "early-a1" } } ] } ] },
        { "name": "B", "components": [ { "type": "CoreTestOrdered", "fields": { "tag": "b" } },
                                       { "type": "CoreTestEarlyOrdered", "fields": { "tag": "early-b" } } ] } ] })");
    ASSERT_TRUE(loader.load_scene_json(scene));
    // The two early components come first although one is on a child and the other is second on
    // its node. Each component gets awake and enable together before the next one is woken, so "a"
    // is enabled before "b" wakes.
    EXPECT_EQ(journal, (Events{"early-a1.awake", "early-a1.enable", "early-b.awake", "early-b.enable", "a.awake",
                               "a.enable", "b.awake", "b.enable"}));
}

TEST_F(SceneLoaderTest, InjectionFillsEveryComponentBeforeCreation) {
    json scene = json::parse(R"({ "objects": [
        { "name": "Consumers", "components": [ { "type": "CoreTestConsumer" } ],
          "children": [ { "name": "Off", "active": false, "components": [ { "type": "CoreTestConsumer" } ] } ] },
        { "name": "Context", "components": [ { "type": "CoreTestInstaller", "fields": {
            "service": { "ref": "Services" }, "board": { "ref": "Board" } } } ] },
        { "name": "Services", "components": [ { "type": "CoreTestService" } ] },
        { "name": "Board" } ] })");
    LogCapture log;
    ASSERT_TRUE(loader.load_scene_json(scene));
    // The installer's object stands after the consumers in the file and still runs first. There is
    // one consumer entry and not two, because the second sits on an inactive node.
    EXPECT_EQ(journal, (Events{"install", "Consumer.awake service=set board=Board"}));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Missing"));
    EXPECT_TRUE(log.contains("BoardAsService"));

    auto* off = root("Consumers")->find("Off")->get_component<Consumer>();
    EXPECT_FALSE(off->awoken());
    // Injection does not wait for waking: the inactive consumer already holds its service.
    EXPECT_TRUE(off->service);
    EXPECT_EQ(off->board.get(), root("Board"));
    // The id is bound, but to a node, and a Service field cannot take that. The member stays empty
    // and the id is logged.
    EXPECT_FALSE(off->wrong);

    // Objects made at run time are not injected.
    journal.clear();
    engine->tree().create_node("Late")->add_component<Consumer>();
    EXPECT_EQ(journal, Events{"Consumer.awake service=none board=none"});
}

TEST_F(SceneLoaderTest, TemplatesAreBuiltInPlaceAndMayBeOverridden) {
    // The inner reference starts at the template's own root name. The scene below renames that
    // root to "Confirm", and the reference must keep working all the same.
    write(templates.path() / "Dialog.json", json::parse(R"({
        "name": "Dialog",
        "rect": { "size": [200, 100] },
        "components": [ { "type": "CoreTestFields", "fields": { "node": { "ref": "Dialog/Body" }, "count": 1 } } ],
        "children": [ { "name": "Body" } ] })"));
    // A template built from another one, used twice under different names, so each copy has to
    // resolve its reference within itself.
    write(templates.path() / "Screen.json", json::parse(R"({
        "name": "Screen", "children": [ { "template": "Dialog" }, { "template": "Dialog", "name": "Second" } ] })"));
    json scene = json::parse(R"({ "objects": [
        { "name": "UI", "children": [
            { "template": "Dialog", "name": "Confirm", "active": false, "rect": { "pos": [5, 6] },
              "components": [ { "type": "CoreTestTarget" } ], "children": [ { "name": "Extra" } ] },
            { "template": "Screen" } ] },
        { "name": "Link", "components": [ { "type": "CoreTestFields", "fields": { "node": { "ref": "UI/Confirm/Body" } } } ] } ] })");
    ASSERT_TRUE(loader.load_scene_json(scene));

    Node* confirm = root("UI")->find("Confirm");
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->active_self());
    // The two rects are merged by entry: the size comes from the template and the position from
    // the scene.
    EXPECT_EQ(confirm->rect().size_delta, (Vec2{200, 100}));
    EXPECT_EQ(confirm->rect().anchored_position, (Vec2{5, 6}));
    // Components and children given in the scene are added to those of the template and do not
    // replace them.
    EXPECT_NE(confirm->get_component<Target>(), nullptr);
    EXPECT_NE(confirm->find_child("Extra"), nullptr);
    auto* f = confirm->get_component<Fields>();
    ASSERT_NE(f, nullptr);
    // The template's own reference resolves inside the template, renamed or not.
    EXPECT_EQ(f->node.get(), confirm->find_child("Body"));
    // The scene switched the root off, so the template's component is filled in but has not been
    // woken.
    EXPECT_FALSE(f->awoken());
    // From outside the template the path goes through the new name, "Confirm".
    EXPECT_EQ(root("Link")->get_component<Fields>()->node.get(), confirm->find_child("Body"));

    Node* screen = root("UI")->find("Screen");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->find("Dialog/Body"), nullptr);
    // The reference inside a nested template stops at that template's root, so this copy and
    // "Second" each find their own Body.
    EXPECT_EQ(screen->find("Dialog")->get_component<Fields>()->node.get(), screen->find("Dialog/Body"));
    EXPECT_EQ(screen->find("Second")->get_component<Fields>()->node.get(), screen->find("Second/Body"));
}

TEST_F(SceneLoaderTest, TemplateThatUsesItselfIsCutOff) {
    // Building this without a limit would never end, since each Loop asks for another one inside
    // it.
    write(templates.path() / "Loop.json", json::parse(R"({ "name": "Loop", "children": [ { "template": "Loop" } ] })"));
    LogCapture log;
    ASSERT_TRUE(loader.load_scene_json(json::parse(R"({ "objects": [ { "template": "Loop" }, { "name": "After" } ] })")));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Loop"));
    // The cut-off ends only the endless branch: the objects that follow in the scene are still
    // built.
    EXPECT_NE(root("After"), nullptr);
}

TEST_F(SceneLoaderTest, InstantiatedTemplateWakesAtOnceUnderItsParent) {
    write(templates.path() / "Popup.json", json::parse(R"({ "name": "Popup",
        "components": [ { "type": "CoreTestConsumer" } ],
        "children": [ { "name": "Label", "components": [ { "type": "CoreTestOrdered", "fields": { "tag": "label" } } ] } ] })"));
    Node* ui = engine->tree().create_node("UI");
    Node* popup = loader.instantiate(templates.path() / "Popup.json", ui);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), ui);
    // No frame has run, so waking took place inside instantiate, parent before child. The
    // consumer's members are empty because no installer has bound anything here.
    EXPECT_EQ(journal, (Events{"Consumer.awake service=none board=none", "label.awake", "label.enable"}));
    // A null parent puts the new object among the roots of the active scene, after those already
    // there.
    Node* root_popup = loader.instantiate(templates.path() / "Popup.json", nullptr);
    ASSERT_NE(root_popup, nullptr);
    EXPECT_EQ(root_popup->parent(), nullptr);
    EXPECT_EQ(engine->tree().active_scene().roots().back(), root_popup);
}

}  // namespace
