#pragma once
#include <string>

#include "engine/engine.h"

namespace app {

// How a start is reported on standard error. Until the boot scene has
// handed over to the next scene, what the log would print there is kept
// back: a start that cannot go on then says so on the first line (naming the
// problem and what to do), followed once by each line kept back; a start
// that goes on prints what was kept back as it was.
class StartReport : public engine::System {
public:
    StartReport(engine::Engine& engine, std::string boot);
    ~StartReport() override;

    // Looks again: the start failed, or the boot is over.
    void check();
    // A failure found by the program itself (the scene cannot be loaded).
    void failed(const std::string& message);
    void end_frame() override { check(); }

    // The message on one line: the player's words and the detail after them.
    static std::string first_line(const std::string& message);

private:
    engine::Engine& engine_;
    std::string boot_;
    bool settled_ = false;
};

}  // namespace app
