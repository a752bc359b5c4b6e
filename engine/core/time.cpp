/*
 * Moves the engine's clocks forward and turns elapsed real time into a date.
 */
#include "engine/core/time.h"

namespace engine {

Time::WallClock::time_point Time::now() const {
    return wall_origin_ +
           std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(realtime_));
}

void Time::begin_frame(double unscaled_dt) {
    ++frame_count_;
    unscaled_delta_time_ = unscaled_dt;
    unscaled_time_ += unscaled_dt;
    realtime_ += unscaled_dt;
    // With a scale of 0.5, a 0.02 s frame adds 0.01 s here.
    delta_time_ = unscaled_dt * time_scale_;
    time_ += delta_time_;
}

}  // namespace engine
