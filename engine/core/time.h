#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

// The engine's clocks. The frame loop advances them; nothing here reads the
// machine's clock except the wall-clock origin, which tests set, and the
// real-time source a window front-end gives (follow_clock).
class Time {
public:
    using WallClock = std::chrono::system_clock;
    // Seconds on some monotonic clock; only differences count.
    using Source = std::function<double()>;

    // Frames of 1/60 s do not add up exactly in binary (six of them make
    // 0.09999...), so a wait counts as due this close to its time; otherwise
    // a 0.1 s wait would slip by a frame depending on rounding.
    static constexpr double kDueTolerance = 1e-6;
    static bool due(double now, double at) { return now + kDueTolerance >= at; }

    // The system's monotonic clock that also counts a suspend (CLOCK_BOOTTIME).
    static double boot_clock_seconds();

    float time_scale() const { return time_scale_; }
    void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }

    // Scaled time of the current frame and since the start.
    double delta_time() const { return delta_time_; }
    double time() const { return time_; }
    double unscaled_delta_time() const { return unscaled_delta_time_; }
    double unscaled_time() const { return unscaled_time_; }
    // Real time since start-up; also moves while the game is in the background.
    double realtime_since_startup() const { return realtime_; }
    // How far real time moved in this frame: the frame's unscaled delta on
    // virtual time; on a followed clock whatever passed, a stall included.
    double realtime_delta_time() const { return realtime_delta_; }
    int64_t frame_count() const { return frame_count_; }

    // Real time follows `source` from the next frame on, going on from where
    // it stands now; a clock that goes back counts as standing still.
    void follow_clock(Source source);
    bool follows_clock() const { return static_cast<bool>(source_); }

    // Dates: the origin plus the real time elapsed.
    WallClock::time_point now() const;
    void set_wall_origin(WallClock::time_point origin) { wall_origin_ = origin; }

    // Frame loop side.
    void begin_frame(double unscaled_dt);
    // Time passing with no frames (the application in the background).
    void pass_real_time(double seconds);

private:
    float time_scale_ = 1;
    double delta_time_ = 0;
    double time_ = 0;
    double unscaled_delta_time_ = 0;
    double unscaled_time_ = 0;
    double realtime_ = 0;
    double realtime_delta_ = 0;
    int64_t frame_count_ = 0;
    WallClock::time_point wall_origin_ = WallClock::now();
    Source source_;
    double source_origin_ = 0;  // the source's reading at real time 0
};

}  // namespace engine
