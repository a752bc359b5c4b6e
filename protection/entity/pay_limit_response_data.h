/*
 * Carries the one number that PlayGuardCore::showPayLimit turns into an approval or a dialog.
 */
#pragma once
#include <cstdint>

namespace com::tavrin::kvguard::entity {

// A check-pay reply: the spending restriction.
class PayLimitResponseData {
public:
    // Zero approves the payment at once; 1, 2 and 3 lead to a dialog first.
    int32_t restrictType = 0;

    PayLimitResponseData() = default;
    explicit PayLimitResponseData(int32_t restrictType_) : restrictType(restrictType_) {}

    int32_t getRestrictType() const { return restrictType; }
    void checkSimulateData();
};

}  // namespace com::tavrin::kvguard::entity
