#pragma once
#include <string>

#include "game/flow/main_controller.h"

// The game's keys in the platform's key-value preference store, each with
// the default its readers use. Every reader and writer goes through here.
namespace PreferenceKeys {

template <class T>
struct Key {
    const char* key;
    // The default is taken at each read: some come from MainController's
    // settings, which may change at run time.
    T (*fallback)();

    T read() const;
    void write(const T& value) const;
    bool exists() const;
    void remove() const;
};

extern template struct Key<std::string>;
extern template struct Key<int>;
extern template struct Key<float>;

using TextKey = Key<std::string>;
using IntKey = Key<int>;
using FloatKey = Key<float>;

// "NO" or "YES": the tables have been created and seeded.
inline constexpr TextKey CREATETABLE{"CREATETABLE", [] { return std::string("NO"); }};
// "OFF" sound on, "ON" muted.
inline constexpr TextKey MUTESETTING{"MUTESETTING", [] { return std::string("OFF"); }};
inline constexpr TextKey ENDING{"ENDING", [] { return std::string("CLEAR"); }};
inline constexpr IntKey INSTALL{"INSTALL", [] { return 1; }};
inline constexpr FloatKey PAUSE_LIMIT_SECOUND{"PAUSE_LIMIT_SECOUND", [] { return MainController::PAUSELIMITSECOUND; }};
inline constexpr FloatKey MENU_LIMIT_SECOUND{"MENU_LIMIT_SECOUND", [] { return MainController::MENULIMITSECOUND; }};
inline constexpr IntKey MENU_LIMIT_COUNT{"MENU_LIMIT_COUNT", [] { return MainController::MENULIMITCOUNT; }};
// Ad switches: 1 on, 9 off.
inline constexpr IntKey ADS_KIDOU{"ADS_KIDOU", [] { return MainController::Ads_kidou; }};
inline constexpr IntKey ADS_IRIGUTI{"ADS_IRIGUTI", [] { return MainController::Ads_iriguti; }};
inline constexpr IntKey ADS_RESTRANT{"ADS_RESTRANT", [] { return MainController::Ads_restrant; }};
inline constexpr FloatKey IRIGUTI_LIMIT_SECOUND{"IRIGUTI_LIMIT_SECOUND",
                                                [] { return MainController::IRIGUTI_LIMIT_SECOUND; }};
// 9 not shown yet, 1 shown.
inline constexpr IntKey THUTORIAL_SYOKAI{"THUTORIAL_SYOKAI", [] { return 9; }};
inline constexpr IntKey THUTORIAL_BOTTLE{"THUTORIAL_BOTTLE", [] { return 9; }};
// 9 not yet, 1 done.
inline constexpr IntKey RESTRANADS{"RESTRANADS", [] { return 9; }};

// Writes the store's file now (after the boot's writes and the sound toggle).
bool Save();

}  // namespace PreferenceKeys
