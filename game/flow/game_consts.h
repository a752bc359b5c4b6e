#pragma once
#include <string>

// Application identity the publisher's server and the protection kit see.
struct GameConsts {
    // The running application's identifier, as the platform reports it.
    static const std::string BUNDLE_ID;

    static inline const std::string APP_NAME = "索雷尔";
    static inline const std::string IOS_APP_ID = "1600000001";
    static inline const std::string AD_APP_ID = "1a2b3c4d";
};
