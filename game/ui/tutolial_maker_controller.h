#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class myFade;

// An idle marker: after `timeout` seconds without a drag it fades in, and
// once the player drags again it fades out, ready for the next round. Its
// owner sets `isDrag` while the player drags.
class TutolialMakerController : public engine::Component {
public:
    static void bind(engine::ClassBinder<TutolialMakerController>& b);

    void start() override;
    void update() override;

    void timeoutInit();

    engine::Weak<engine::Node> tutorialmaker;
    float addTime = 0;
    int timeout = 3;
    bool istimeoutFlg = false;
    bool isFadeOutflg = false;
    bool isFadeInflg = false;
    bool isFadeInEndflg = false;
    bool isFadeOutEndflg = false;
    bool isDrag = false;

private:
    myFade* addFader(bool fadeIn);
    void removeFader();
    engine::Weak<myFade> fader_;
};
