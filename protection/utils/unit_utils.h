#pragma once
#include <string>

namespace com::tavrin::kvguard::utils {

class UnitUtils {
public:
    // A resident ID number: 18 characters, a digit 1 to 8, 16 digits and a
    // digit or "X" (either case), the last being the ISO 7064 MOD 11-2 check
    // character of the first 17.
    static bool checkIdentify(const std::string& identify);
};

}  // namespace com::tavrin::kvguard::utils
