#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "engine/scene/injector.h"

class GameController;
class ItemController;
class UpwinController;
class UpitemController;
class ScreenController;
class QueryManager;
class HintController;
class myFade;

// Binds the play scene's controllers and key objects under their ids, before
// any behaviour of the scene is created. The fields are set in the scene, one
// per binding, in binding order.
class ProviderInstaller : public engine::Component, public engine::SceneInstaller {
public:
    static void bind(engine::ClassBinder<ProviderInstaller>& b);

    void install_bindings(engine::Injector& injector) override;

    engine::Weak<GameController> gameController;
    engine::Weak<ItemController> itemController;
    engine::Weak<HintController> hintController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<engine::Node> Screen;
    engine::Weak<engine::Node> UpWindow;
    engine::Weak<engine::Node> UpItem;
    engine::Weak<engine::Node> DenyScreen;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<myFade> MyFade;
};
