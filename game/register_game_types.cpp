/*
 * Tells the engine's type registry which component classes the game has, pairing each class with a
 * text name. The function is one flat run of calls, starting with the data and flow classes and
 * ending with the promo ones, and no call uses the result of another. A class can be found by its
 * name only after its call has run, so this belongs before any lookup of these names.
 */
#include "game/register_game_types.h"

#include "engine/reflect/type_registry.h"
#include "game/data/http_csv_loader.h"
#include "game/data/query_manager.h"
#include "game/flow/boot_controller.h"
#include "game/flow/fade_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/main_controller.h"
#include "game/flow/my_fade.h"
#include "game/flow/provider_installer.h"
#include "game/flow/sound_manager.h"
#include "game/flow/end.h"
#include "game/flow/menu.h"
#include "game/flow/title.h"
#include "game/promo/ad_banner.h"
#include "game/promo/ad_manager.h"
#include "game/promo/app_init.h"
#include "game/promo/line_shere.h"
#include "game/promo/my_fire_base.h"
#include "game/promo/my_webview.h"
#include "game/promo/review_manager.h"
#include "game/promo/sns.h"
#include "game/promo/utilitie.h"
#include "game/promo/wait_adview.h"
#include "game/screens/a.h"
#include "game/screens/b.h"
#include "game/screens/bloker.h"
#include "game/screens/c.h"
#include "game/screens/camera_aspect_components.h"
#include "game/screens/camera_aspect_components2.h"
#include "game/screens/camera_fitter.h"
#include "game/screens/d.h"
#include "game/screens/e.h"
#include "game/screens/f.h"
#include "game/screens/g.h"
#include "game/screens/screen_controller.h"
#include "game/ui/hint_btn_fit.h"
#include "game/ui/hint_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/optin_tutolial.h"
#include "game/ui/tutolial_maker_controller.h"
#include "game/ui/tutotial.h"
#include "game/ui/lite_animation.h"
#include "game/ui/loading_anim_player.h"
#include "game/ui/my_raycast2d.h"
#include "game/ui/script.h"
#include "game/ui/serif.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"

// A new component needs its header among the includes and a call here. The compiler does not
// compare the text with the class, so a misspelt name still builds and shows up only when it is
// looked up.
void register_game_types() {
    engine::register_type<QueryManager>("QueryManager");
    engine::register_type<HttpCsvLoader>("HttpCsvLoader");
    engine::register_type<MainController>("MainController");
    engine::register_type<BootController>("BootController");
    engine::register_type<SoundManager>("SoundManager");
    engine::register_type<FadeManager>("FadeManager");
    // The lower-case first letter is the class's own spelling, as with script further down, and
    // the text repeats it exactly.
    engine::register_type<myFade>("myFade");
    engine::register_type<ProviderInstaller>("ProviderInstaller");
    engine::register_type<GameManager>("GameManager");
    engine::register_type<GameController>("GameController");
    // Its bind() also offers StartPauseAds by name, beside the timer's count and armed flag.
    engine::register_type<WaitAdview>("WaitAdview");
    engine::register_type<ScreenController>("ScreenController");
    engine::register_type<Bloker>("Bloker");
    // This class and the next differ only in the final digit, so the class and its text must be
    // kept in step on both lines.
    engine::register_type<CameraAspectComponents>("CameraAspectComponents");
    engine::register_type<CameraAspectComponents2>("CameraAspectComponents2");
    engine::register_type<CameraFitter>("CameraFitter");
    engine::register_type<LoadingAnimPlayer>("LoadingAnimPlayer");
    engine::register_type<LiteAnimation>("LiteAnimation");
    engine::register_type<MyRaycast2D>("MyRaycast2D");
    engine::register_type<script>("script");
    engine::register_type<Serif>("Serif");
    // The classes A to G sit in the global namespace, so a macro or another global type with one
    // of these names in an included header would clash here.
    engine::register_type<A>("A");
    engine::register_type<B>("B");
    engine::register_type<C>("C");
    engine::register_type<D>("D");
    engine::register_type<E>("E");
    engine::register_type<F>("F");
    engine::register_type<G>("G");
    engine::register_type<UpwinController>("UpwinController");
    engine::register_type<UpitemController>("UpitemController");
    engine::register_type<ItemController>("ItemController");
    engine::register_type<Title>("Title");
    engine::register_type<Menu>("Menu");
    engine::register_type<End>("End");
    engine::register_type<HintController>("HintController");
    // The spelling differs between this class and the next two. Changing a text alone would break
    // lookups that still use the old name.
    engine::register_type<Tutotial>("Tutotial");
    engine::register_type<TutolialMakerController>("TutolialMakerController");
    engine::register_type<OptinTutolial>("OptinTutolial");
    engine::register_type<HintBtnFit>("HintBtnFit");
    // The promo classes follow. InitData and the MyExtention helpers are not among them because
    // they are a plain struct and free functions, not components.
    engine::register_type<AppInit>("AppInit");
    engine::register_type<AdManager>("AdManager");
    engine::register_type<AdBanner>("AdBanner");
    engine::register_type<Utilitie>("Utilitie");
    // Its bind() is empty, so the class has a name here but offers no fields or methods by name.
    engine::register_type<LineShere>("LineShere");
    engine::register_type<Sns>("Sns");
    engine::register_type<MyWebview>("MyWebview");
    engine::register_type<MyFireBase>("MyFireBase");
    // ReviewManager::Instance() adds this component by its C++ type; the text name serves lookups
    // by name.
    engine::register_type<ReviewManager>("ReviewManager");
}
