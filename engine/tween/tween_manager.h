#pragma once
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/tween/tween.h"

namespace engine {

// Runs the tweens, after the frame's updates and routines (post_update).
// Time counts from a tween's making: one made during a frame takes its first
// step in that frame's post_update with no time passed (start values are
// taken then, and a tween of duration 0 jumps to its end and completes
// there); one made between frames counts the whole next frame.
class TweenManager : public System {
public:
    // The current engine's tween manager, added to it on first use.
    static TweenManager& instance();

    void add(std::shared_ptr<Tween> tween);
    // Takes a tween out of the running list (it joins a sequence).
    std::shared_ptr<Tween> take(Tween* tween);

    size_t count() const;
    // Kills every tween whose target or host is `object`.
    void kill_for(const Object& object, bool complete = false);
    void kill_all();

    void post_update() override;

private:
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Tween>> added_;
};

}  // namespace engine
