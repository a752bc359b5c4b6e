#pragma once
#include <string>

#include "engine/reflect/class_binder.h"
#include "engine/routine/routine.h"
#include "game/flow/singleton.h"

namespace engine {
class Node;
}

// The game's outward links and helpers: the store, privacy and social pages,
// the support mail, sharing the game with its icon, image fades, and the
// analytics hook. Kept for the whole run; a second instance removes itself.
class Utilitie : public Singleton<Utilitie> {
public:
    static void bind(engine::ClassBinder<Utilitie>& b);

    void awake() override;

    // "line" and "twitter" open their pages; any other key opens nothing.
    static void sns_open(const std::string& sns);
    static void store_open();
    static void privacy_open();
    static void OpenMailer();
    void iOS_sns_Send();
    void Android_sns_Send();
    static void FadeIn(engine::Node* obj);
    static void FadeOut(engine::Node* obj, bool isdestroy);
    // Analytics hook for the room's milestones; it records nothing.
    static void FireLog(const std::string& name);

    // The support mail's body and address (what OpenMailer opens).
    static std::string MailBody();
    static std::string MailAddress();
    // RFC 3986 percent-encoding of UTF-8 text: every byte but the
    // unreserved characters becomes %XX.
    static std::string EscapeDataString(const std::string& text);

private:
    engine::Routine android_send();
};
