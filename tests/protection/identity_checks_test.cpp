#include <gtest/gtest.h>

#include "protection/utils/unit_utils.h"
#include "protection/view/real_name_dialog.h"

namespace {

using com::tavrin::kvguard::utils::UnitUtils;
using com::tavrin::kvguard::view::RealNameDialog;

TEST(IdentityChecks, ResidentNumbers) {
    struct Case {
        const char* number;
        bool valid;
    } cases[] = {
        {"11010519491231002X", true},   // check character X
        {"11010519491231002x", true},   // lower-case x counts as X
        {"440301201001011234", true},
        {"310101199003073455", true},
        {"310101199003073454", false},  // wrong check character
        {"11010519491231002", false},   // 17 characters
        {"11010519491231002X1", false}, // 19 characters
        {"01010519491231002X", false},  // first digit 0
        {"91010519491231002X", false},  // first digit 9
        {"1101051949123A002X", false},  // a letter inside
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UnitUtils::checkIdentify(c.number), c.valid) << c.number;
}

TEST(IdentityChecks, NamesAreChineseCharactersAndTheMiddleDot) {
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"张三", true},
        {"阿依古丽·买买提", true},
        {"张", false},       // one character
        {"张a三", false},    // a Latin letter
        {"张 三", false},    // a space inside
        {"", false},
        {"ＡＢ", false},     // full-width Latin
    };
    for (const Case& c : cases) EXPECT_EQ(RealNameDialog::checkName(c.name), c.valid) << c.name;
}

TEST(IdentityChecks, TrimmingTakesSpacesOffBothEndsOnly) {
    EXPECT_EQ(RealNameDialog::trim("  张三\t"), "张三");
    EXPECT_EQ(RealNameDialog::trim("\xE3\x80\x80张 三\xE3\x80\x80"), "张 三");  // ideographic spaces
    EXPECT_EQ(RealNameDialog::trim("   "), "");
}

}  // namespace
