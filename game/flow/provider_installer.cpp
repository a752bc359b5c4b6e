/*
 * Hands the scene's controllers and key nodes to the injector, each under a text id. The class
 * binder exposes the handles as fields, and install_bindings passes them one by one to bindIfSet.
 * A handle with no live object is logged and left unbound, without stopping the rest.
 */
#include "game/flow/provider_installer.h"

#include "engine/core/log.h"
#include "game/data/query_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/my_fade.h"
#include "game/screens/screen_controller.h"
#include "game/ui/hint_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"

namespace {

// An instance the scene did not set is not bound, so every field that asks
// for it reports the missing binding instead of receiving nothing silently.
template <class T>
void bindIfSet(engine::Injector& injector, const char* id, const engine::Weak<T>& instance) {
    T* live = instance.get();
    if (!live) {
        engine::log_warning(std::string("ProviderInstaller: nothing is set for \"") + id + "\"; it is not bound");
        return;
    }
    // The pointer is passed on as one of two base types, node or component, chosen at compile
    // time. The casts need the complete class, which is why the controllers' headers are included
    // above; a forward declaration would not compile here.
    if constexpr (std::is_base_of_v<engine::Node, T>) injector.bind(id, engine::Value(static_cast<engine::Node*>(live)));
    else injector.bind(id, engine::Value(static_cast<engine::Component*>(live)));
}

}  // namespace

void ProviderInstaller::bind(engine::ClassBinder<ProviderInstaller>& b) {
    b.field("gameController", &ProviderInstaller::gameController)
        .field("itemController", &ProviderInstaller::itemController)
        .field("hintController", &ProviderInstaller::hintController)
        .field("upwinController", &ProviderInstaller::upwinController)
        .field("upitemController", &ProviderInstaller::upitemController)
        .field("screenController", &ProviderInstaller::screenController)
        .field("Screen", &ProviderInstaller::Screen)
        .field("UpWindow", &ProviderInstaller::UpWindow)
        .field("UpItem", &ProviderInstaller::UpItem)
        .field("DenyScreen", &ProviderInstaller::DenyScreen)
        .field("QueryManager", &ProviderInstaller::queryManager)
        .field("MyFade", &ProviderInstaller::MyFade);
}

// The string is the id, not the member's name: "QueryManager" is bound from queryManager, with a
// different first letter. A new binding needs a field in the class, a line in bind so the scene
// can set it, and a line here.
void ProviderInstaller::install_bindings(engine::Injector& injector) {
    bindIfSet(injector, "gameController", gameController);
    bindIfSet(injector, "itemController", itemController);
    bindIfSet(injector, "hintController", hintController);
    bindIfSet(injector, "upwinController", upwinController);
    bindIfSet(injector, "upitemController", upitemController);
    bindIfSet(injector, "screenController", screenController);
    bindIfSet(injector, "Screen", Screen);
    bindIfSet(injector, "UpWindow", UpWindow);
    bindIfSet(injector, "UpItem", UpItem);
    bindIfSet(injector, "DenyScreen", DenyScreen);
    bindIfSet(injector, "QueryManager", queryManager);
    bindIfSet(injector, "MyFade", MyFade);
}
