/*
 * Makes the services' component types known to the engine's type registry and gives KelvosSystem
 * the start-up code of the tracker. Nothing is started here, so it has to run before a scene that
 * uses these types is loaded.
 */
#include "services/register_services_types.h"

#include "engine/reflect/type_registry.h"
#include "framework/system/kelvos_system.h"
#include "services/ads/game_ad_manager.h"
#include "services/ads/kelvos_ad_mgr.h"
#include "services/ads/kelvos_ad_pc_stub.h"
#include "services/ads/kelvos_kvadsdk_android.h"
#include "services/ads/kvadsdk.h"
#include "services/analytics/kelvos_tracker_mgr.h"
#include "services/publisher/gview_button.h"
#include "services/publisher/simple_webview.h"
#include "services/publisher/tamsel_rec.h"

void register_services_types() {
    using namespace com::tavrin::kelvos;
    engine::register_type<GameAdManager>("GameAdManager");
    engine::register_type<KelvosAdMgr>("KelvosAdMgr", "com.tavrin.kelvos.KelvosAdMgr");
    engine::register_type<plugin::KVADSDK>("KVADSDK", "com.tavrin.kelvos.plugin.KVADSDK");
    engine::register_type<plugin::KelvosKVADSDKAndroid>("KelvosKVADSDKAndroid",
                                                        "com.tavrin.kelvos.plugin.KelvosKVADSDKAndroid");
    engine::register_type<plugin::KelvosAdPCStub>("KelvosAdPCStub", "com.tavrin.kelvos.plugin.KelvosAdPCStub");
    engine::register_type<KelvosTrackerMgr>("KelvosTrackerMgr", "com.tavrin.kelvos.KelvosTrackerMgr");
    // The second name is a separate string, not derived from the C++ type: SimpleWebview lies in
    // the global namespace and is still registered below com.tavrin.kelvos.webview.
    engine::register_type<SimpleWebview>("SimpleWebview", "com.tavrin.kelvos.webview.SimpleWebview");
    engine::register_type<GViewButton>("GViewButton", "com.tavrin.kelvos.webview.GViewButton");
    engine::register_type<TamselRec>("TamselRec");
    // Instance() is called inside the lambda, so registering does not touch the tracker; that
    // waits until KelvosSystem runs the initializer.
    KelvosSystem::SetAllSystemInitializer([] { KelvosTrackerMgr::Instance().Init(); });
}
