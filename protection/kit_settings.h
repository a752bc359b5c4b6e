#pragma once
#include <string>

namespace com::tavrin::kvguard {

// Settings of the kit that the program (or a test) gives it.
class KitSettings {
public:
    // The protection server's base address; https only (a plain address is
    // refused, logged, and the previous one kept), kept without a trailing
    // "/". The build gives the default.
    static const std::string& serverBaseAddress();
    static bool setServerBaseAddress(const std::string& address);

    // The evening window is taken in this zone, for both the date and the
    // hour, whatever the device's zone: China's time, UTC+08:00, by default.
    static int windowUtcOffsetMinutes();
    static void setWindowUtcOffsetMinutes(int minutes);

    static void Reset();
};

}  // namespace com::tavrin::kvguard
