#pragma once
#include "engine/reflect/class_binder.h"
#include "framework/singleton/singleton_mono.h"

namespace com::tavrin::kelvos {

// The rating prompt. Neither player shows a dialog: the calls only log.
class KelvosAppRate : public SingletonMono<KelvosAppRate> {
public:
    static void bind(engine::ClassBinder<KelvosAppRate>&) {}

    static void Init();
    static void ShowRateApp();
    static void AppGoesToBackground(bool isInBackground);

    void on_application_pause(bool state) override;
    void on_application_focus(bool state) override;

    // The run is neither an Android nor an iPhone player (set by Init).
    static inline bool isPCEditor = false;
    bool isPause = false;
    bool isFocus = false;

private:
    void log_state() const;
};

}  // namespace com::tavrin::kelvos
