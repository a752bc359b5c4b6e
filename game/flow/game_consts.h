#pragma once
#include <string>

// Application identity the publisher's server and the protection kit see.
struct GameConsts {
    // The running application's identifier, as the platform reports it.
    static const std::string& BUNDLE_ID;

    static inline const std::string APP_NAME = "索雷尔";
    static inline const std::string IOS_APP_ID = "1600000001";
    static inline const std::string AD_APP_ID = "1a2b3c4d";

    // The store page of this game for the running platform (Android: the
    // market link of BUNDLE_ID; iPhone: the application page; elsewhere
    // the publisher's web site).
    static std::string StoreUrl();
    // The same, with the iPhone store's reviews page.
    static std::string ReviewUrl();
};
