/*
 * Swaps the restriction of a check-pay reply for the configured one while the login simulation
 * switch is on.
 */
#include "protection/entity/pay_limit_response_data.h"

#include "protection/common_config.h"

namespace com::tavrin::kvguard::entity {

void PayLimitResponseData::checkSimulateData() {
    auto& config = CommonConfig::getInstance();
    if (config.useSimulateLoginData) restrictType = config.simulatePaymentRestrictType;
}

}  // namespace com::tavrin::kvguard::entity
