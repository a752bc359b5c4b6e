#pragma once
#include <string>

#include "game/flow/singleton.h"

// The game's application-wide helper behaviour.
class Utilitie : public Singleton<Utilitie> {
public:
    // Analytics hook for the room's milestones; it records nothing.
    static void FireLog(const std::string& name);
};
