#pragma once
#include <cstdint>
#include <memory>

namespace engine {
class Timer;
}

namespace com::tavrin::kvguard::services {

enum class e_TimerStatus { Stop = 0, Start = 1, Paused = 2 };

// The minors' evening window: from the server time, the milliseconds left
// until 21:00 (in the kit's window zone), counted down once a second on the
// engine's monotonic real-time clock, with the tips at ten minutes and one
// minute and the refusal at the end.
class CountTimeService {
public:
    static inline int childStartHour = 20;
    static inline int childPlayHours = 1;
    static inline e_TimerStatus timerStatus = e_TimerStatus::Stop;
    static inline int64_t timeTicks = 0;
    static inline int64_t lastTicks = 0;
    static inline int64_t timeLeftMilliseconds = 0;
    static inline bool countPop10m = false;
    static inline bool countPop1m = false;

    static void start(int64_t srvTime);
    static void stop();
    static void onPause();
    static void onResume();

    // The window of the date of `srvTime` in the window zone, as UTC seconds.
    static int64_t windowStart(int64_t srvTime);
    // Forgets the run's state (a new run).
    static void Reset();

private:
    static void initTimer();
    static void startTimer() { initTimer(); }
    static void endTimer();
    static void tick();
    static int64_t secondsLeft();
    // The monotonic device clock in milliseconds.
    static int64_t deviceClock();

    static inline std::shared_ptr<engine::Timer> timer;
};

}  // namespace com::tavrin::kvguard::services
