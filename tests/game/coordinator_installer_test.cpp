/*
 * Checks that ProviderInstaller hands the scene's shared objects to an injector under fixed ids,
 * and that a scene load uses those bindings to fill the fields of other components. Two tests call
 * install_bindings() directly, one with all instances set and one with a single instance. The last
 * builds a whole scene as JSON, where the installer's fields are references by path, and lets the
 * loader resolve, bind and inject. Type registration has to come before that load, because the
 * scene names its components by text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/reflect/type_registry.h"
#include "engine/scene/injector.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "game/data/query_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/my_fade.h"
#include "game/flow/provider_installer.h"
#include "game/screens/screen_controller.h"
#include "game/ui/hint_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "tests/support/test_engine.h"

namespace {

// The order matters, because the list is compared element by element with the bindings. Upper and
// lower case matter too: the installer's queryManager member is bound as "QueryManager".
const std::vector<std::string> kIds{"gameController", "itemController", "hintController",   "upwinController",
                                    "upitemController", "screenController", "Screen",        "UpWindow",
                                    "UpItem",          "DenyScreen",       "QueryManager",  "MyFade"};

// These names must match the "type" and "component" texts in the scene below, including the small
// first letter of "myFade". The tests that add components by their C++ type do not need this.
void registerTypes() {
    engine::register_type<ProviderInstaller>("ProviderInstaller");
    engine::register_type<GameManager>("GameManager");
    engine::register_type<GameController>("GameController");
    engine::register_type<ScreenController>("ScreenController");
    engine::register_type<ItemController>("ItemController");
    engine::register_type<UpwinController>("UpwinController");
    engine::register_type<UpitemController>("UpitemController");
    engine::register_type<QueryManager>("QueryManager");
    engine::register_type<myFade>("myFade");
    engine::register_type<HintController>("HintController");
}

TEST(ProviderInstaller, BindsTheTwelveIdsInBindingOrder) {
    testing_support::TestEngine te{"installer"};
    auto& tree = te->tree();
    // The components are added before the installer's fields are filled, so awake is held back
    // until the checks are done.
    tree.suspend_awake(true);
    auto* installer = tree.create_node("Installer")->add_component<ProviderInstaller>();
    installer->gameController = tree.create_node("GameController")->add_component<GameController>();
    installer->itemController = tree.create_node("ItemController")->add_component<ItemController>();
    installer->hintController = tree.create_node("HintController")->add_component<HintController>();
    installer->upwinController = tree.create_node("UpwinController")->add_component<UpwinController>();
    installer->upitemController = tree.create_node("UpitemController")->add_component<UpitemController>();
    installer->screenController = tree.create_node("ScreenController")->add_component<ScreenController>();
    installer->Screen = tree.create_node("Screen");
    installer->UpWindow = tree.create_node("UpWindow");
    installer->UpItem = tree.create_node("UpItem");
    installer->DenyScreen = tree.create_node("DenyScreen");
    installer->queryManager = tree.create_node("DB Manager")->add_component<QueryManager>();
    installer->MyFade = tree.create_node("Fader")->add_component<myFade>();

    engine::Injector injector;
    installer->install_bindings(injector);
    std::vector<std::string> ids;
    // The bindings are walked as a sequence of id and value pairs, which keeps the order in which
    // they were made.
    for (auto& [id, value] : injector.bindings()) ids.push_back(id);
    EXPECT_EQ(ids, kIds);

    // A binding holds either a component or a node, and the matching accessor is used for each.
    // Comparing pointers shows that the id leads to the very object that was set, not just to one
    // of the same type.
    EXPECT_EQ(injector.find("gameController")->as_component(), installer->gameController.get());
    EXPECT_EQ(injector.find("Screen")->as_node(), installer->Screen.get());
    EXPECT_EQ(injector.find("QueryManager")->as_component(), installer->queryManager.get());
    EXPECT_EQ(injector.find("MyFade")->as_component(), installer->MyFade.get());
    tree.suspend_awake(false);
}

TEST(ProviderInstaller, AnInstanceTheSceneDidNotSetIsLoggedAndNotBound) {
    testing_support::TestEngine te{"installer"};
    auto* installer = te->tree().create_node("Installer")->add_component<ProviderInstaller>();
    // One of the twelve instances is set, so one binding and eleven warnings are expected. An
    // empty field must not stop the ones after it: "MyFade", last in the order, is still reported.
    installer->Screen = te->tree().create_node("Screen");
    engine::LogCapture log;
    engine::Injector injector;
    installer->install_bindings(injector);
    // ASSERT ends the test here if the list is empty, because front() may not be called on an
    // empty list.
    ASSERT_EQ(injector.bindings().size(), 1u);
    EXPECT_EQ(injector.bindings().front().first, "Screen");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "nothing is set for \"MyFade\""));
    // The count includes warnings and anything more serious, so an extra error would break the
    // match with 11 too.
    EXPECT_EQ(log.count_at_least(engine::LogLevel::Warning), 11u);
}

// The scene's fields name the instances; every injected field of the scene's
// behaviours is filled before any of them is created.
TEST(ProviderInstaller, FillsTheInjectedFieldsOfASceneBeforeCreation) {
    registerTypes();
    testing_support::TestEngine te{"installer"};
    // A path alone refers to the node itself. With a component name added, the reference means
    // that component on the node, which the controller fields need.
    auto ref = [](const std::string& path, const std::string& component = {}) {
        nlohmann::json j{{"ref", path}};
        if (!component.empty()) j["component"] = component;
        return j;
    };
    // The keys are the scene's field names, not always the C++ member names: the queryManager
    // member is filled from "QueryManager".
    nlohmann::json installerFields{{"gameController", ref("Controller/GameController", "GameController")},
                                   {"itemController", ref("Controller/ItemController", "ItemController")},
                                   {"hintController", ref("Controller/HintController", "HintController")},
                                   {"upwinController", ref("Controller/UpwinController", "UpwinController")},
                                   {"upitemController", ref("Controller/UpitemController", "UpitemController")},
                                   {"screenController", ref("Controller/ScreenController", "ScreenController")},
                                   {"Screen", ref("Screen")},
                                   {"UpWindow", ref("UI/UpWindow")},
                                   {"UpItem", ref("UI/UpItem")},
                                   {"DenyScreen", ref("DenyScreen")},
                                   {"QueryManager", ref("Utili/DB Manager", "QueryManager")},
                                   {"MyFade", ref("Fader", "myFade")}};
    auto object = [](const std::string& name, const std::string& type) {
        nlohmann::json j{{"name", name}};
        // The array is asked for by name because nested braces alone can be read as an object or
        // as a list; the loader gets a list with one component entry.
        if (!type.empty()) j["components"] = nlohmann::json::array({{{"type", type}}});
        return j;
    };
    nlohmann::json controller = object("Controller", "");
    // GameManager stands before the installer here, and the installer refers to objects that come
    // later in the scene, such as "UI/UpWindow" and "Fader". Loading therefore cannot work in one
    // pass from top to bottom: the objects must exist before the references are resolved, and the
    // bindings must exist before the fields are injected.
    controller["children"] = {object("GameController", "GameController"), object("ItemController", "ItemController"),
                              object("HintController", "HintController"),   object("UpwinController", "UpwinController"),
                              object("UpitemController", "UpitemController"),
                              object("ScreenController", "ScreenController"),
                              object("GameManager", "GameManager"),
                              {{"name", "ProviderInstaller"},
                               {"components", {{{"type", "ProviderInstaller"}, {"fields", installerFields}}}}}};
    nlohmann::json ui = object("UI", "");
    ui["children"] = {object("UpWindow", ""), object("UpItem", "")};
    nlohmann::json utili = object("Utili", "");
    utili["children"] = {object("DB Manager", "QueryManager")};
    nlohmann::json scene{{"name", "Game"},
                         {"objects", {controller, utili, ui, object("Screen", ""), object("DenyScreen", ""),
                                      object("Fader", "myFade")}}};

    // The capture starts before the load, so a failed reference or an unknown type reported as an
    // error during loading is counted.
    engine::LogCapture log;
    ASSERT_TRUE(te->scenes().loader().load_scene_json(scene));
    EXPECT_EQ(log.count_at_least(engine::LogLevel::Error), 0u);

    auto* manager = te->tree().find("Controller/GameManager")->get_component<GameManager>();
    auto* pager = te->tree().find("Controller/ScreenController")->get_component<ScreenController>();
    auto* gc = te->tree().find("Controller/GameController")->get_component<GameController>();
    // The scene gives GameManager no fields of its own, so these pointers can only have come from
    // injection. No frame has run since the load.
    EXPECT_EQ(manager->screenController.get(), pager);
    EXPECT_EQ(manager->gameController.get(), gc);
    EXPECT_EQ(manager->Screen.get(), te->tree().find("Screen"));
    EXPECT_EQ(manager->queryManager.get(), te->tree().find("Utili/DB Manager")->get_component<QueryManager>());
    EXPECT_EQ(pager->DenyScreen.get(), te->tree().find("DenyScreen"));
    EXPECT_EQ(gc->UpItem.get(), te->tree().find("UI/UpItem"));
    // The controller is itself one of the bound objects, so its own gameController field must
    // point back to it.
    EXPECT_EQ(gc->gameController.get(), gc);
    // The hint controller reaches both receivers, or the hint button stays dead.
    auto* hints = te->tree().find("Controller/HintController")->get_component<HintController>();
    // Without this check a missing component would go unnoticed, since two empty pointers would
    // compare equal below.
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(gc->hintController.get(), hints);
    EXPECT_EQ(manager->hintController.get(), hints);
}

}  // namespace
