/*
 * Turns clock readings into Unix times and back. Now takes the time from the current engine, so it
 * and GetSystemCurrentTimeMillis need an engine to be running, while the other conversions work on
 * their arguments alone.
 */
#include "protection/utils/java_date.h"

#include <cmath>

#include "engine/engine.h"

namespace java::util {

using namespace std::chrono;

JavaDate::DateTime JavaDate::Now() { return engine::Engine::current().time().now(); }

int64_t JavaDate::GetJavaTimeStampMilliSeconds(DateTime dt) {
    double ms = duration<double, std::milli>(dt.time_since_epoch()).count();
    return static_cast<int64_t>(std::nearbyint(ms + 0.5));
}

JavaDate::DateTime JavaDate::FromUnixTimestamp(DateTime, int64_t unixTimeSeconds) {
    return DateTime(duration_cast<system_clock::duration>(seconds(unixTimeSeconds)));
}

JavaDate::DateTime JavaDate::FromUnixTimestampMilliSeconds(DateTime dt, int64_t unixTimeMilliSeconds) {
    return FromUnixTimestamp(dt, unixTimeMilliSeconds / 1000);
}

int64_t JavaDate::GetSystemCurrentTimeMillis() {
    // The cast cuts off the part below a millisecond: 1500.9 ms gives 1500.
    return duration_cast<milliseconds>(Now().time_since_epoch()).count();
}

}  // namespace java::util
