#pragma once
#include <memory>
#include <string>

#include "engine/reflect/class_binder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "protection/play_guard_kit.h"

// The publisher's bootstrap, carried by the first scene: it keeps itself
// for the run, starts the framework's and the ad services in order, starts
// the protection kit six seconds later, and after the kit's login counts
// the launch, which may ask for the rating prompt or open the
// recommendation panel.
class TamselRec : public engine::Component {
public:
    static constexpr const char* REFOCUS_BINDING = "TamselRec->OnGameRefocused";
    static constexpr const char* LAUNCH_COUNT_KEY = "APPSTART_TIMES";
    static constexpr int MAX_LAUNCH_COUNT = 100;
    static constexpr double FCM_DELAY = 6;
    static constexpr double COUNTER_DELAY = 2;

    // The launch count of this run, as the counter computed it.
    static inline int app_start_times = 0;
    bool isShownAd = false;
    int count = 0;

    // The live bootstrap, or nothing (logged).
    static TamselRec* Instance();

    void onPlayGuardResult(int resultCode, const std::string& msg);
    void onQuitGameProcess();
    void fcm();
    void Login();
    engine::Routine TryRateStars();
    static void ShowTamselAd();
    void OnGameRefocused();
    void ShowBanner();
    void DeleteAllRealName();

    void awake() override;
    void on_destroy() override;

    // Back to the statics of a fresh run (tests).
    static void ResetStatics();

    static void bind(engine::ClassBinder<TamselRec>& b);

private:
    class KitCallback;

    static inline engine::Weak<TamselRec> _rec;
    // The counter has run in this run.
    static inline bool counted_ = false;
    std::shared_ptr<com::tavrin::kvguard::IPlayGuardCallback> callback_;
};
