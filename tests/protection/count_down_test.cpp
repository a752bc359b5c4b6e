/*
 * Checks the countdown to the end of a minor's evening play window, from 20:00 to 21:00 in China.
 * A test hands CountTimeService::start a server time, moves the engine's time on, and reads the
 * result from the service's static fields, the tip banner, the countdown label and the refusal
 * dialog. Time left is timeLeftMilliseconds minus timeTicks. The fixture signs in a
 * twelve-year-old and marks play as begun, since the dialog needs a player and the label needs
 * play.
 */
#include "engine/core/log.h"
#include "protection/common_config.h"
#include "protection/kit_settings.h"
#include "protection/play_guard_platform.h"
#include "protection/services/count_time_service.h"
#include "protection/view/pop_count_time_tip_view.h"
#include "tests/protection/kit_fixture.h"

namespace kit_tests {
namespace {

using kv::CommonConfig;
using kv::PlayGuardPlatform;
using kv::services::CountTimeService;
using kv::services::e_TimerStatus;
using kv::view::LimitTipDialog;
using kv::view::PGKRoot;

constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

class CountDownTest : public KitTest {
protected:
    // The base set-up and the kit's start come first, because the player is set on the running
    // kit.
    void SetUp() override {
        KitTest::SetUp();
        start_kit("CN");
        // A 12-year-old is the current player, the notice already answered.
        kv::PlayGuardCore::getInstance().resetUserInfo(kToken, 2, 12);
        PlayGuardPlatform::inGameplay = true;
    }
    // Gives the text only, not whether the banner is on screen; for that a test asks isShowing().
    std::string banner() { return PGKRoot::GetInstance().m_PopCountTimeTipView->text(); }
    // An empty string stands for a hidden label.
    std::string countdown_label() {
        auto& label = PGKRoot::GetInstance().m_LabelCountDown;
        return shown(label) ? label->text : "";
    }
    // Works on a copy, so the configured message stays as it is. The 8 is a length in bytes: two
    // signs of one byte and two characters of three bytes each in UTF-8. A message without the
    // placeholder would make replace throw.
    static std::string remain(int minutes) {
        std::string text = CommonConfig::getInstance().strictRemainMessage;
        return "温馨提醒 : " + text.replace(text.find("#分钟#"), 8, std::to_string(minutes) + "分钟");
    }
    // Compares the kind of dialog and its whole wording, so another dialog being open does not
    // count as a refusal. No dialog at all gives false.
    bool refusal_shown() {
        LimitTipDialog* d = dialog();
        auto& config = CommonConfig::getInstance();
        return d && d->dialogType == LimitTipDialog::e_DialogType::TIME_LIMIT && d->restrictType == 1 &&
               d->content == config.mentionMessage + config.strictLimitMessage && d->title == config.mentionTitle;
    }
};

TEST_F(CountDownTest, AtEightTheWholeHourIsLeftAndTheTenMinuteTipComesAtItsTime) {
    CountTimeService::start(kEvening);
    // An hour is 3600000 ms, and the one added on top keeps the closing second itself inside the
    // window.
    EXPECT_EQ(CountTimeService::timeLeftMilliseconds, 3600001);
    EXPECT_EQ(banner(), remain(60));
    EXPECT_EQ(countdown_label(), "");

    engine::LogCapture log;
    // Each tick reads the time counted up to the tick before.
    long_seconds(3001);
    EXPECT_FALSE(log.contains("CountTimeService : 还剩"));
    EXPECT_EQ(countdown_label(), "");
    long_seconds(1);
    EXPECT_TRUE(log.contains("CountTimeService : 还剩 599秒"));
    EXPECT_EQ(banner(), remain(10));
    EXPECT_EQ(countdown_label(), "距防沉迷下线还剩:9分钟");
}

TEST_F(CountDownTest, HalfAMinuteBeforeNineTheOneMinuteTipAndSeconds) {
    CountTimeService::start(kEvening + 59 * 60 + 30);
    EXPECT_EQ(banner(), "温馨提醒 : " + CommonConfig::getInstance().strictLimitMessage);
    // The first tick reads no elapsed time, so the label still has the full 30 seconds.
    long_seconds(1);
    EXPECT_EQ(countdown_label(), "距防沉迷下线还剩:30秒");
    EXPECT_TRUE(CountTimeService::countPop1m);

    long_seconds(31);  // the end of the window
    EXPECT_TRUE(refusal_shown());
    EXPECT_EQ(CountTimeService::timerStatus, e_TimerStatus::Stop);
    EXPECT_EQ(countdown_label(), "");
    EXPECT_FALSE(PGKRoot::GetInstance().m_PopCountTimeTipView->isShowing());
}

TEST_F(CountDownTest, OutsideTheWindowTheRefusalComesAtOnce) {
    struct Case {
        const char* what;
        int64_t srvTime;
    } cases[] = {
        {"19:59:59", kEvening - 1},
        {"21:00:01", kEvening + 3601},
        // 03:00 in China is still the previous day in UTC: its window has passed.
        {"03:00 the next morning", kEvening + 7 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the dialog of the case before would still be open and could pass for this
        // one's.
        LimitTipDialog::forceClose();
        CountTimeService::start(c.srvTime);
        EXPECT_EQ(CountTimeService::timeLeftMilliseconds, 0);
        EXPECT_TRUE(refusal_shown());
        EXPECT_EQ(CountTimeService::timerStatus, e_TimerStatus::Stop);
    }
}

// The end is inclusive: at 21:00:00 the first tick still finds 1 ms left, and the second, reading
// one second, is past it.
TEST_F(CountDownTest, AtNineSharpOneMillisecondIsLeftAndTheNextTicksRefuse) {
    CountTimeService::start(kEvening + 3600);
    EXPECT_EQ(CountTimeService::timeLeftMilliseconds, 1);
    EXPECT_FALSE(refusal_shown());
    long_seconds(2);
    EXPECT_TRUE(refusal_shown());
    tap(dialog()->bt_tip_quit);
    EXPECT_EQ(callback_->quits, 1);
}

TEST_F(CountDownTest, TheWindowIsChinasWhateverTheDeviceZone) {
    // The same instant, whatever the machine's zone: 20:00 in UTC+08:00.
    CountTimeService::start(kEvening);
    EXPECT_EQ(CountTimeService::windowStart(kEvening), kEvening);
    kv::KitSettings::setWindowUtcOffsetMinutes(0);  // a kit set for UTC
    // 20:00 in UTC comes eight hours after 20:00 in UTC+08:00 on the same date.
    EXPECT_EQ(CountTimeService::windowStart(kEvening), kEvening + 8 * 3600);
}

TEST_F(CountDownTest, TimeAwayCountsAndTheTipComesAgainAfterResume) {
    CountTimeService::start(kEvening + 52 * 60);  // eight minutes left
    long_seconds(2);
    // Starts after the first tip has been logged, so the count below sees only the one given after
    // the resume.
    engine::LogCapture log;
    // Of 480 seconds, 2 were played and 300 spent away. The 178 left are announced as 3 minutes,
    // rounded up, and one more second brings them to the 177000 ms checked below.
    eng().background(300);
    EXPECT_EQ(CountTimeService::timerStatus, e_TimerStatus::Start);
    EXPECT_EQ(banner(), remain(3));  // set again at once on resume
    long_seconds(1);
    EXPECT_EQ(log.count("CountTimeService : 还剩"), 1u);  // the ten-minute tip again
    EXPECT_NEAR(double(CountTimeService::timeLeftMilliseconds - CountTimeService::timeTicks), 177000, 1100);
}

TEST_F(CountDownTest, AStallOfTheWindowCountsAgainstTheWindowAtOnce) {
    // The window's real time follows the system's clock; here a clock the test moves.
    double clock = 5000;
    eng().time().follow_clock([&clock] { return clock; });
    CountTimeService::start(kEvening + 59 * 60 + 30);  // 30 s left
    // Sixty frames of a sixtieth make one second, leaving about 29. The jump that follows is
    // longer than that and must refuse within a single frame.
    for (int i = 0; i < 60; ++i) {
        clock += 1.0 / 60;
        frames(1);
    }
    EXPECT_FALSE(refusal_shown());
    clock += 60;  // stopped (SIGSTOP, a closed lid) for a minute
    frames(1);
    EXPECT_TRUE(refusal_shown());
    EXPECT_EQ(CountTimeService::timerStatus, e_TimerStatus::Stop);
}

TEST_F(CountDownTest, PausedTimerStaysStoppedWhileAway) {
    CountTimeService::start(kEvening);
    CountTimeService::onPause();
    EXPECT_EQ(CountTimeService::timerStatus, e_TimerStatus::Paused);
    long_seconds(5);
    CountTimeService::onResume();
    EXPECT_EQ(CountTimeService::timerStatus, e_TimerStatus::Start);
    // No time was run before the pause, so these 5000 ms are the time spent paused, counted in by
    // the resume.
    EXPECT_NEAR(double(CountTimeService::timeTicks), 5000, 1);
}

TEST_F(CountDownTest, TimeScaleZeroDoesNotStopIt) {
    CountTimeService::start(kEvening);
    eng().time().set_time_scale(0);
    long_seconds(10);
    // The tolerance is one tick of a second, as the count may lag by that much.
    EXPECT_NEAR(double(CountTimeService::timeTicks), 10000, 1000);
}

// With five minutes left the label would otherwise be due. The banner does not wait for play to
// begin.
TEST_F(CountDownTest, LabelStaysHiddenUntilTheNoticeIsAnswered) {
    PlayGuardPlatform::inGameplay = false;
    CountTimeService::start(kEvening + 55 * 60);
    long_seconds(2);
    EXPECT_EQ(countdown_label(), "");
    EXPECT_EQ(banner(), remain(5));
}

TEST_F(CountDownTest, WithoutAPlayerNothingIsShown) {
    kv::PlayGuardCore::getInstance().logout();
    // Ten seconds before the window a signed-in minor is refused at once, so the missing dialog is
    // due to the logout.
    CountTimeService::start(kEvening - 10);
    EXPECT_EQ(dialog(), nullptr);
}

}  // namespace
}  // namespace kit_tests
