/*
 * Enters the kit's dialogs, views and helper components in the engine's type registry, after the
 * engine's own types. PlayGuardKit::init calls it before it adds the first kit component to a
 * node.
 */
#include "protection/register_protection_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "protection/pgk_lifecycle.h"
#include "protection/utils/shared_preferences_quit_listener.h"
#include "protection/view/alert_dialog.h"
#include "protection/view/limit_tip_dialog.h"
#include "protection/view/pgk_root.h"
#include "protection/view/pop_count_time_tip_view.h"
#include "protection/view/real_name_dialog.h"
#include "protection/view/small_components.h"
#include "protection/view/toast_view.h"

namespace com::tavrin::kvguard {

void register_protection_types() {
    engine::register_engine_types();
    using namespace view;
    // Each type gets a short name and a dotted full name. Templates refer to types by name, so a
    // C++ class can be renamed freely, but a changed string no longer matches the templates that
    // use it. A new component needs its own line here.
    engine::register_type<PGKRoot>("PGKRoot", "com.tavrin.kvguard.view.PGKRoot");
    engine::register_type<BaseDialog>("BaseDialog", "com.tavrin.kvguard.view.BaseDialog");
    engine::register_type<AlertDialog>("AlertDialog", "com.tavrin.kvguard.view.AlertDialog");
    engine::register_type<ToastView>("ToastView", "com.tavrin.kvguard.view.ToastView");
    engine::register_type<PopCountTimeTipView>("PopCountTimeTipView", "com.tavrin.kvguard.view.PopCountTimeTipView");
    engine::register_type<UIMarker>("UIMarker", "com.tavrin.kvguard.view.UIMarker");
    engine::register_type<ViewClickListener>("ViewClickListener", "com.tavrin.kvguard.view.ViewClickListener");
    engine::register_type<LimitTipDialog>("LimitTipDialog", "com.tavrin.kvguard.view.LimitTipDialog");
    engine::register_type<RealNameDialog>("RealNameDialog", "com.tavrin.kvguard.view.RealNameDialog");
    engine::register_type<PGKLifecycle>("PGKLifecycle", "com.tavrin.kvguard.PGKLifecycle");
    // This type lives in the utils namespace, and its full name carries that part too.
    engine::register_type<utils::SharedPreferencesQuitListener>(
        "SharedPreferencesQuitListener", "com.tavrin.kvguard.utils.SharedPreferencesQuitListener");
}

}  // namespace com::tavrin::kvguard
