/*
 * Enters seven component classes in the engine's type registry, each under a short name and a
 * dotted full name. The names are more than labels: full_type_name and short_type_name look in the
 * registry before they fall back on the C++ type name, so error messages and singleton objects
 * depend on them.
 */
#include "framework/register_framework_types.h"

#include "engine/reflect/type_registry.h"
#include "framework/native/kelvos_app_rate.h"
#include "framework/native/kelvos_native_share.h"
#include "framework/prefs/xplayer_prefs_app_listener.h"
#include "framework/system/kv_app_state.h"
#include "framework/system/sound_pause_components.h"
#include "framework/utils/global_coroutine.h"
#include "framework/utils/local_position_printer.h"

void register_framework_types() {
    using namespace com::tavrin::kelvos;
    engine::register_type<GlobalCoroutine>("GlobalCoroutine", "com.tavrin.kelvos.GlobalCoroutine");
    engine::register_type<LocalPositionPrinter>("LocalPositionPrinter", "com.tavrin.kelvos.LocalPositionPrinter");
    engine::register_type<XPlayerPrefsAppListener>("XPlayerPrefsAppListener",
                                                   "com.tavrin.kelvos.XPlayerPrefsAppListener");
    engine::register_type<SoundPauseComponents>("SoundPauseComponents", "com.tavrin.kelvos.SoundPauseComponents");
    // This class is also a SingletonMono, so an instance made on demand sits on an object called
    // "[Singleton]KVAppState".
    engine::register_type<KVAppState>("KVAppState", "com.tavrin.kelvos.KVAppState");
    engine::register_type<KelvosNativeShare>("KelvosNativeShare", "com.tavrin.kelvos.KelvosNativeShare");
    engine::register_type<KelvosAppRate>("KelvosAppRate", "com.tavrin.kelvos.KelvosAppRate");
}
