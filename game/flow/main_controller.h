#pragma once
#include <string>

#include "engine/reflect/class_binder.h"
#include "game/flow/singleton.h"

// The application-wide controller: opens the game's asset archive once per
// run, holds the application constants and the fixed sound shortcuts.
class MainController : public Singleton<MainController> {
public:
    ~MainController() override;

    // The opened archive "myresources" (its name once open, else empty).
    static inline std::string myresources;
    // Raised once the archive open has been attempted, whatever its outcome.
    static inline bool isLoadResource = false;

    static inline bool DEBUGMODE = false;
    static inline const std::string VERSION = "1.0.0";
    static inline const std::string DBVERSION = "1.0.0";
    static inline const std::string APPNAME = "sorrelle";
    static inline const std::string APPNAMEEN = "rezovozuze";
    static inline const std::string BUNDLE = "jp.harvel.sorrelle.s";
    static inline const std::string DOMAIN = "";
    // The addresses below are settings of the packaged "AppLinks.json" (the
    // key is the field's name); these values stand when the file or a key
    // is missing.
    static inline std::string MAIL_ADDRESS = "support@harvel-games.example";
    static inline std::string iOS_STORE_URL = "https://apps.apple.com/app/id1600000001";
    static inline std::string ANDROID_STORE_URL = "https://play.google.com/store/apps/details?id=" + BUNDLE;
    static inline const std::string IRON_IOS_CODE = "1a2b3c4d";
    static inline const std::string IRON_ANDROID_CODE = "5e6f7a8b";
    static inline const std::string ADMOB_IOS_REWARD_CODE = "";
    static inline const std::string ADMOB_IOS_INTERSTITIAL_CODE = "";
    static inline const std::string ADMOB_IOS_BANNER_CODE = "";
    static inline const std::string ADMOB_IOS_RECTANGLE_CODE = "";
    static inline const std::string ADMOB_ANDROID_REWARD_CODE = "";
    static inline const std::string ADMOB_ANDROID_INTERSTITIAL_CODE = "";
    static inline const std::string ADMOB_ANDROID_BANNER_CODE = "";
    static inline const std::string ADMOB_ANDROID_RECTANGLE_CODE = "";
    static inline const std::string FIVEIOSAPPID = "";
    static inline const std::string FIVEANDROIDAPPID = "";
    static inline std::string DEVELOPPER_iOS_URL = "https://apps.apple.com/developer/id1600000000";
    static inline std::string DEVELOPPER_ANDROID_URL = "https://www.harvel-games.example/";
    static inline std::string LINE_URL = "https://line.example/harvel-games";
    static inline std::string TWITTER_URL = "https://social.example/harvel_games";
    static inline std::string PRIVASY_URL = "https://www.harvel-games.example/privacy/";
    static inline const std::string SNSMESSAGE = "逃脱游戏\n索雷尔 - 静谧的海边小屋\n下载链接 = ";
    static inline float PAUSELIMITSECOUND = 10;
    static inline float MENULIMITSECOUND = 10;
    static inline int MENULIMITCOUNT = 3;
    static inline int Ads_kidou = 9;
    static inline int Ads_restrant = 9;
    static inline int Ads_iriguti = 9;
    static inline float IRIGUTI_LIMIT_SECOUND = 30;
    static inline bool APPLY_CHECK = false;

    // The ad-trigger component; declared, not used.
    engine::Weak<engine::Component> admanager;

    // Opens the archive when it is not open yet.
    static void loadResource();
    // Reads the addresses from the packaged "AppLinks.json" (once per run, at
    // creation); a missing file or key keeps the built-in value.
    static void loadLinkSettings();

    static void PlaySE_mokuzai_btn();
    static void PlaySE_mokuzai_open();
    static void PlaySE_panel_btn();
    static void PlaySE_tetu_btn();
    static void PlaySE_UI_btn();
    static void PlaySE_UI_keybord();

    void awake() override;
    void start() override;

    static void bind(engine::ClassBinder<MainController>& b);

private:
    static void forgetOtherEnginesArchive();
};
