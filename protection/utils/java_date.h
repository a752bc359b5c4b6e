#pragma once
#include <chrono>
#include <cstdint>

namespace java::util {

// The date helpers of the kit, on the engine's wall clock (which tests set).
class JavaDate {
public:
    using DateTime = std::chrono::system_clock::time_point;

    // Milliseconds since 1970-01-01 UTC, rounded to the nearest (halves to even).
    static int64_t GetJavaTimeStampMilliSeconds(DateTime dt);
    static DateTime FromUnixTimestamp(DateTime dt, int64_t unixTimeSeconds);
    static DateTime FromUnixTimestampMilliSeconds(DateTime dt, int64_t unixTimeMilliSeconds);
    // Whole milliseconds from 1970-01-01 UTC to now.
    static int64_t GetSystemCurrentTimeMillis();
    static DateTime Now();
};

}  // namespace java::util
