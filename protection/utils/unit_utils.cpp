/*
 * Checks an 18-character ID number by its form and its check character only, so a number that
 * passes need not have been issued to anyone.
 */
#include "protection/utils/unit_utils.h"

#include <exception>

#include "engine/core/log.h"

namespace com::tavrin::kvguard::utils {

bool UnitUtils::checkIdentify(const std::string& identify) {
    try {
        std::string id = identify;
        for (char& c : id)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        // The length is settled first, so the fixed indexes up to 17 below are in range.
        if (id.size() != 18) return false;
        if (id[0] < '1' || id[0] > '8') return false;
        for (size_t i = 1; i < 17; ++i)
            if (id[i] < '0' || id[i] > '9') return false;
        if (!((id[17] >= '0' && id[17] <= '9') || id[17] == 'X')) return false;
        static constexpr int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
        static constexpr char check[11] = {'1', '0', 'X', '9', '8', '7', '6', '5', '4', '3', '2'};
        int sum = 0;
        for (size_t i = 0; i < 17; ++i) sum += (id[i] - '0') * weights[i];
        // For "1" followed by sixteen zeros the sum is 7, 7 % 11 is 7 and check[7] is '5', so only
        // a final '5' passes.
        return check[sum % 11] == id[17];
    } catch (const std::exception& e) {
        // The number itself is never logged.
        engine::log_error(std::string("checkIdentify: ") + e.what());
        return false;
    }
}

}  // namespace com::tavrin::kvguard::utils
