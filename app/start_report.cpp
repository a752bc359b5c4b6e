#include "app/start_report.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"

namespace app {

StartReport::StartReport(engine::Engine& engine, std::string boot) : engine_(engine), boot_(std::move(boot)) {
    engine::Log::instance().hold_stderr();
}

StartReport::~StartReport() {
    if (!settled_) engine::Log::instance().release_stderr();
}

std::string StartReport::first_line(const std::string& message) {
    std::string line = "escape-room: " + message;
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

void StartReport::check() {
    if (settled_) return;
    if (!engine_.fatal_message().empty()) {
        failed(engine_.fatal_message());
        return;
    }
    auto& scenes = engine_.scenes();
    if (!scenes.active_scene_name().empty() && scenes.active_scene_name() != boot_ && !scenes.load_pending()) {
        settled_ = true;
        engine::Log::instance().release_stderr();
    }
}

void StartReport::failed(const std::string& message) {
    if (settled_) return;
    settled_ = true;
    engine::Log::instance().release_stderr_after_failure(first_line(message), message);
}

}  // namespace app
