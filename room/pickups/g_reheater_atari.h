#pragma once
#include <string>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class ScreenController;
class UpwinController;
class myFade;

// The reheater's fill button, shown once its panel is unlocked: it fills
// the bathtub. The change of view happens while the scene's fader covers
// the screen, then the bathtub window opens on the filled bath.
class g_reheater_atari : public engine::Component {
public:
    static constexpr double FadeDelay = 0.5;
    static constexpr float FadeSpeed = 0.06f;

    static void bind(engine::ClassBinder<g_reheater_atari>& b);

    void start() override;

    void onClick();

    engine::Weak<engine::Node> w_open;
    std::vector<engine::Weak<engine::Node>> Delobjctes;

protected:
    void replaceObj(const std::string& src, const std::string& dst, engine::Node* renameObject);
    void dispose();

    engine::Weak<ItemController> itemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<engine::Node> Screen;
    engine::Weak<ScreenController> screenController;
    engine::Weak<myFade> MyFade;

private:
    void dependencies();
    void coverAndSwap();
    void onCovered();
};
