/*
 * Checks that the static method OpenHpLink of Velmor hands its link to the shared UrlOpener. With
 * a TestEngine alive the link is only recorded in requests(); without one it reaches the launcher
 * as an argument list. The fixture puts in a launcher that stores each list, so no real program is
 * started.
 */
#include <gtest/gtest.h>

#include "engine/platform/android_bridge.h"
#include "engine/platform/url_opener.h"
#include "platform/velmor.h"
#include "tests/support/test_engine.h"

namespace {

using engine::android::AndroidJavaException;
using engine::android::JavaArgs;
using engine::android::JavaValue;
using engine::platform::UrlOpener;

class LinkOpener : public ::testing::Test {
protected:
    LinkOpener() {
        UrlOpener::instance().clear();
        UrlOpener::instance().set_launcher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    ~LinkOpener() override {
        // The launcher captures this, so it has to leave the singleton before the fixture's
        // members are destroyed.
        UrlOpener::instance().set_launcher({});
        UrlOpener::instance().clear();
    }
    std::vector<std::vector<std::string>> launched;
    platform::Velmor velmor;
};

TEST_F(LinkOpener, HeadlessTheLinkIsRecordedAndNothingIsStarted) {
    testing_support::TestEngine engine("velmor");
    velmor.call_static("OpenHpLink", JavaArgs{JavaValue("https://shop.example/a")});
    EXPECT_EQ(UrlOpener::instance().requests(), std::vector<std::string>{"https://shop.example/a"});
    EXPECT_TRUE(launched.empty());
}

TEST_F(LinkOpener, WithAWindowTheOpenerGetsTheLinkAsOneArgument) {
    // No engine: the windowed program's case.
    const std::string link = "https://shop.example/a?x=1;touch /tmp/pwned&y=$(id) `id`";
    // The semicolon, the dollar sign and the backticks must arrive unchanged inside one argument;
    // a shell in between would split the link or run parts of it.
    velmor.call_static("OpenHpLink", JavaArgs{JavaValue(link)});
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", link}));
}

TEST_F(LinkOpener, UnknownMethodsAndWrongArgumentsRaise) {
    EXPECT_THROW(velmor.call_static("OpenLink", JavaArgs{JavaValue("https://a")}), AndroidJavaException);
    EXPECT_THROW(velmor.call_static("OpenHpLink", JavaArgs{}), AndroidJavaException);
    EXPECT_THROW(velmor.call_static("OpenHpLink", JavaArgs{JavaValue(3)}), AndroidJavaException);
    EXPECT_TRUE(launched.empty());
}

}  // namespace
