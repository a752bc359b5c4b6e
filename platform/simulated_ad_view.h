#pragma once
#include <functional>
#include <string>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace platform {

// The desktop ad SDK's simulated ad: a full-screen panel over the game with
// a count-down and a close button, counted on unscaled time (the game is
// paused under it). When the count-down runs out it ends as watched; the
// close button ends it early.
class SimulatedAdView : public engine::Component {
public:
    using Ended = std::function<void(bool watched)>;

    static void bind(engine::ClassBinder<SimulatedAdView>& b);

    // A kept root object "SimulatedAd" carrying the panel; `ended` runs once.
    static SimulatedAdView& Show(const std::string& kind, double seconds, Ended ended);

    // The banner strip below the game, in a band the screen keeps for it
    // while it shows: shown (made once) or hidden.
    static void SetBannerVisible(bool visible);

    void update() override;
    // The close button's action.
    void Close();

    double remaining() const { return remaining_; }
    const std::string& kind() const { return kind_; }

private:
    void Finish(bool watched);
    void Refresh();

    std::string kind_;
    double remaining_ = 0;
    Ended ended_;
    engine::Text* countdown_ = nullptr;
    bool finished_ = false;
};

}  // namespace platform
