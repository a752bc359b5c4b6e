/*
 * Advances scaled, unscaled and real time once per frame, real time coming from the frame delta or
 * a followed source.
 */
#include "engine/core/time.h"

#include <ctime>

namespace engine {

double Time::boot_clock_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

Time::WallClock::time_point Time::now() const {
    return wall_origin_ +
           std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(realtime_));
}

void Time::follow_clock(Source source) {
    source_ = std::move(source);
    // With the source at 100 and real time at 5 the origin is 95, so a reading of 101 gives 6.
    if (source_) source_origin_ = source_() - realtime_;
}

void Time::pass_real_time(double seconds) {
    realtime_ += seconds;
    // Shifting the origin equally keeps the added seconds when the source is next read.
    if (source_) source_origin_ -= seconds;
}

void Time::begin_frame(double unscaled_dt) {
    ++frame_count_;
    unscaled_delta_time_ = unscaled_dt;
    unscaled_time_ += unscaled_dt;
    if (source_) {
        double now = source_() - source_origin_;
        realtime_delta_ = now > realtime_ ? now - realtime_ : 0;
        realtime_ += realtime_delta_;
    } else {
        realtime_delta_ = unscaled_dt;
        realtime_ += unscaled_dt;
    }
    delta_time_ = unscaled_dt * time_scale_;
    time_ += delta_time_;
}

}  // namespace engine
