/*
 * Counts down the evening hour and triggers the tips and the refusal. start turns the server time
 * into milliseconds left, and from then on timeTicks adds up the time passed on the device clock.
 * The engine timer merely prompts tick; a late tick adds a larger step, so the count does not
 * drift. Pausing drops the timer, and resuming adds the time away before starting a new one.
 */
#include "protection/services/count_time_service.h"

#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/tween/timer.h"
#include "protection/kit_settings.h"
#include "protection/play_guard_platform.h"

namespace com::tavrin::kvguard::services {

namespace {
// Rounds down for negative values too, given a positive b: -1 over 86400 gives -1, where plain
// division gives 0. Times before the epoch thus fall on the right day.
int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

int64_t CountTimeService::deviceClock() {
    return std::llround(engine::Engine::current().time().realtime_since_startup() * 1000.0);
}

int64_t CountTimeService::windowStart(int64_t srvTime) {
    int64_t offset = int64_t(KitSettings::windowUtcOffsetMinutes()) * 60;
    // The time is shifted into the window zone to find its date, and the result is shifted back.
    // With an offset of 480 minutes, 60000 becomes 88800, which is day 1, and the start is 86400 +
    // 72000 - 28800 = 129600.
    int64_t day = floor_div(srvTime + offset, 86400);
    return day * 86400 + 20 * 3600 - offset;
}

void CountTimeService::start(int64_t srvTime) {
    int64_t server = srvTime * 1000;
    int64_t begin = windowStart(srvTime) * 1000;
    int64_t end = begin + 3600 * 1000;
    // Both edges belong to the window. The added millisecond leaves 1 at the exact end, so zero is
    // kept for times outside.
    timeLeftMilliseconds = (server < begin || server > end) ? 0 : end - server + 1;
    if (timeLeftMilliseconds < 1) {
        PlayGuardPlatform::dismissCountTimePopSimple();
        PlayGuardPlatform::showDenyPopup();
        stop();
        return;
    }
    // Both are set before initTimer, which adds the time since lastTicks to timeTicks.
    timeTicks = 0;
    lastTicks = deviceClock();
    initTimer();
}

int64_t CountTimeService::secondsLeft() {
    return static_cast<int64_t>(std::nearbyint(double(timeLeftMilliseconds - timeTicks) / 1000.0));
}

void CountTimeService::initTimer() {
    // Cleared on resume as well, so a tip can show again after a pause.
    countPop10m = false;
    countPop1m = false;
    if (!timer) {
        engine::Timer::Options options;
        options.duration = 7200;
        options.interval = 1;
        options.loop = true;
        options.real_time = true;
        options.on_update = [](double) { tick(); };
        options.on_complete = [] {};
        timer = engine::Timer::start(std::move(options));
    }
    timerStatus = e_TimerStatus::Start;
    PlayGuardPlatform::showCountTimePop(secondsLeft());
    int64_t now = deviceClock();
    timeTicks += now - lastTicks;
    lastTicks = now;
}

void CountTimeService::tick() {
    int64_t s = secondsLeft();
    // Compares the time added up by earlier ticks; this tick's share is added at the bottom.
    if (timeTicks >= timeLeftMilliseconds) {
        countPop10m = false;
        countPop1m = false;
        PlayGuardPlatform::updateCountDownTips(0);
        PlayGuardPlatform::dismissCountTimePopSimple();
        PlayGuardPlatform::showDenyPopup();
        stop();
        return;
    }
    int64_t r = timeLeftMilliseconds - timeTicks;
    // The banner appears once per threshold, while the label is refreshed on each tick.
    auto tip = [s](bool& shown) {
        if (!shown) {
            engine::log("CountTimeService : 还剩 " + std::to_string(s) + "秒");
            shown = true;
            PlayGuardPlatform::showCountTimePop(s);
        }
        PlayGuardPlatform::updateCountDownTips(s);
    };
    // The shorter limit is tested first because it also meets the longer one. Starting with 45
    // seconds left shows the one-minute tip alone.
    if (r <= 60000) tip(countPop1m);
    else if (r <= 600000) tip(countPop10m);
    int64_t now = deviceClock();
    timeTicks += now - lastTicks;
    lastTicks = now;
}

void CountTimeService::endTimer() {
    if (!timer) return;
    try {
        timer->cancel();
    } catch (const std::exception& e) {
        engine::log_error(std::string("CountTimeService : ") + e.what());
    }
    // Dropped even if cancel threw, so that initTimer creates a new timer.
    timer.reset();
}

void CountTimeService::stop() {
    endTimer();
    timerStatus = e_TimerStatus::Stop;
    timeTicks = 0;
    countPop10m = false;
    countPop1m = false;
}

void CountTimeService::onPause() {
    if (timerStatus != e_TimerStatus::Start) return;
    // Marks the moment of the pause, from which onResume measures the time away.
    lastTicks = deviceClock();
    timerStatus = e_TimerStatus::Paused;
    endTimer();
}

void CountTimeService::onResume() {
    if (timerStatus != e_TimerStatus::Paused) return;
    int64_t now = deviceClock();
    // Time spent paused counts as used: a pause from 10000 to 70000 adds 60000. It is added before
    // initTimer so that the first banner shows the reduced time. If nothing is left, the next tick
    // brings the refusal.
    timeTicks += now - lastTicks;
    lastTicks = now;
    timerStatus = e_TimerStatus::Start;
    initTimer();
}

void CountTimeService::Reset() {
    timer.reset();
    timerStatus = e_TimerStatus::Stop;
    timeTicks = lastTicks = timeLeftMilliseconds = 0;
    countPop10m = countPop1m = false;
}

}  // namespace com::tavrin::kvguard::services
