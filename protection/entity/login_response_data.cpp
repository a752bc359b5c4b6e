/*
 * Replaces the result, age, restriction and server time of a login reply with simulated ones,
 * while the token, account type and remaining time stay as received.
 */
#include "protection/entity/login_response_data.h"

#include "protection/common_config.h"
#include "protection/kit_settings.h"
#include "protection/utils/java_date.h"

namespace com::tavrin::kvguard::entity {

void LoginResponseData::checkSimulateData() {
    auto& config = CommonConfig::getInstance();
    if (!config.useSimulateLoginData) return;
    isok = true;
    age = config.simulateLoginAge;
    restrictType = config.simulateLoginRestrictType;
    // Today's 20:58:00 in the zone of the evening window.
    int64_t offset = int64_t(KitSettings::windowUtcOffsetMinutes()) * 60;
    int64_t now = java::util::JavaDate::GetSystemCurrentTimeMillis() / 1000;
    int64_t local = now + offset;
    // Division truncates toward zero, so negative times are shifted first: local -1 gives day -1,
    // not 0.
    int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    // With an offset of 480 minutes, day 0 gives 75480 - 28800 = 46680, which is 12:58 UTC.
    srvTime = day * 86400 + 20 * 3600 + 58 * 60 - offset;
}

}  // namespace com::tavrin::kvguard::entity
