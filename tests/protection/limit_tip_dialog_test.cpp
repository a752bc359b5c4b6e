/*
 * Checks the kit's dialogs, toasts, count-down label and banner by showing them in a running
 * engine and reading the resulting nodes. A rule dialog is opened with show(), its buttons are
 * tapped, frames or seconds pass, and the nodes, the Clicks counters and the game callback's quit
 * count are compared. The rule dialogs share one layer, so a forced one has to be closed with
 * forceClose() before another can appear.
 */
#include "engine/core/log.h"
#include "protection/view/pop_count_time_tip_view.h"
#include "protection/view/real_name_dialog.h"
#include "tests/protection/kit_fixture.h"

namespace kit_tests {
namespace {

using kv::view::LimitTipDialog;
using kv::view::PGKRoot;
using kv::view::RealNameDialog;
using Type = LimitTipDialog::e_DialogType;

struct Clicks {
    int positive = 0;
    int negative = 0;
    // Both actions capture this, so the Clicks object must outlive any press on the dialog it was
    // given to.
    LimitTipDialog::Listener listener() {
        return std::make_shared<LimitTipDialog::OnLimitDialogListener>([this] { ++positive; }, [this] { ++negative; });
    }
};

class RuleDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // The callback is handed to the core directly, without start_kit, so that quit requests
        // are counted in callback_->quits.
        kv::PlayGuardCore::getInstance().setPlayGuardCallback(callback_);
    }
    LimitTipDialog* show(Type type, int restriction, Clicks& clicks, const std::string& title = "标题") {
        LimitTipDialog::showLimitTipDialog(type, restriction, title, "正文", clicks.listener());
        frames(1);
        // Returns whichever dialog is up after the frame, which is the earlier one when the
        // request was dropped.
        return dialog();
    }
};

TEST_F(RuleDialogTest, ButtonsAndAreasFollowTheTypeAndRestriction) {
    // A label may be null only where its button is hidden, as the checks read it just for shown
    // buttons. The type alone does not settle a row: TIME_LIMIT with restriction 1 shows the
    // switch area and asks to quit, with 2 it shows the hint, with 0 neither.
    struct Case {
        Type type;
        int restriction;
        bool confirm;
        const char* confirm_label;
        bool quit;
        const char* quit_label;  // "" for the template's own
        bool hint;
        bool switch_area;
        bool quit_asks_to_quit;
    } cases[] = {
        {Type::DEFAULT, 0, true, "确定", false, nullptr, false, false, false},
        {Type::REAL_NAME_REGISTER, 1, true, "开始实名认证", true, "退出游戏", true, false, true},
        {Type::TIME_LIMIT, 1, false, nullptr, true, "", false, true, true},
        {Type::TIME_LIMIT, 2, false, nullptr, true, "我已了解", true, false, false},
        {Type::TIME_LIMIT, 0, false, nullptr, true, "我已了解", false, false, false},
        {Type::PAYMENT_LIMIT, 1, true, "关闭", true, "", false, false, false},
        {Type::LOGIN_RETRY, 1, true, "重试", true, "退出", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " restriction " << c.restriction);
        // Without this the forced TIME_LIMIT/1 dialog would stay, and the TIME_LIMIT/2 row would
        // inspect the wrong one.
        LimitTipDialog::forceClose();
        Clicks clicks;
        LimitTipDialog* d = show(c.type, c.restriction, clicks);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(shown(d->bt_tip_confirm), c.confirm);
        if (c.confirm) {
            EXPECT_EQ(label(d->bt_tip_confirm.get()), c.confirm_label);
        }
        EXPECT_EQ(shown(d->bt_tip_quit), c.quit);
        if (c.quit) {
            EXPECT_EQ(label(d->bt_tip_quit.get()), *c.quit_label ? c.quit_label : "退出");
        }
        // The hint column is not compared for LOGIN_RETRY, so the value in that row has no effect.
        if (c.type != Type::LOGIN_RETRY) {
            EXPECT_EQ(shown(d->ll_auth_tip), c.hint);
        }
        EXPECT_EQ(shown(d->ll_auth_switch), c.switch_area);
        EXPECT_FALSE(shown(d->ll_bubble_popup));
        EXPECT_EQ(d->forceQuitOnDismiss, c.quit_asks_to_quit);
        EXPECT_EQ(d->tv_title->text, "标题");
        EXPECT_EQ(d->tv_content->text, "正文");
    }
}

TEST_F(RuleDialogTest, AnEmptyTitleShowsTheHealthNotice) {
    Clicks clicks;
    LimitTipDialog* d = show(Type::DEFAULT, 0, clicks, "");
    EXPECT_EQ(d->tv_title->text, "健康游戏提示");
}

TEST_F(RuleDialogTest, AForcedDialogStaysWhileAnOpenOneIsReplaced) {
    Clicks first, second;
    LimitTipDialog* forced = show(Type::TIME_LIMIT, 1, first);
    EXPECT_EQ(show(Type::DEFAULT, 0, second), forced);  // dropped

    // The forced dialog has to be closed explicitly; the payment dialog below is not forced and
    // gives way to the next request.
    LimitTipDialog::forceClose();
    frames(1);
    LimitTipDialog* payment = show(Type::PAYMENT_LIMIT, 1, first);
    LimitTipDialog* next = show(Type::DEFAULT, 0, second);
    EXPECT_NE(next, payment);
    // The replaced dialog has to leave the layer, not just be covered.
    EXPECT_EQ(PGKRoot::Current()->LayerDialogView()->child_count(), 1u);
}

TEST_F(RuleDialogTest, ButtonsRunTheActionsOrAskTheGameToQuit) {
    Clicks clicks;
    LimitTipDialog* d = show(Type::REAL_NAME_REGISTER, 1, clicks);
    // REAL_NAME_REGISTER turns its quit button into a quit request to the game: the count goes to
    // 1 and the negative action is not run.
    tap(d->bt_tip_quit);
    EXPECT_EQ(callback_->quits, 1);
    EXPECT_EQ(clicks.negative, 0);
    EXPECT_EQ(dialog(), d);  // stays until the game quits

    LimitTipDialog::forceClose();
    frames(1);
    // LOGIN_RETRY's quit button runs the listener instead and closes the dialog within half a
    // second; quits stays at 1.
    d = show(Type::LOGIN_RETRY, 1, clicks);
    tap(d->bt_tip_quit);
    EXPECT_EQ(clicks.negative, 1);
    EXPECT_EQ(callback_->quits, 1);
    seconds(0.5);
    EXPECT_EQ(dialog(), nullptr);

    d = show(Type::TIME_LIMIT, 1, clicks);
    // TIME_LIMIT/1 shows no confirm button, so the handler is called directly. It runs the
    // positive action and raises quits from 1 to 2.
    d->onComfirm_Clicked();  // the refusal's confirm also quits
    EXPECT_EQ(clicks.positive, 1);
    EXPECT_EQ(callback_->quits, 2);
}

TEST_F(RuleDialogTest, TheRegisterConfirmOpensTheRealNameDialogAndKeepsTheRule) {
    Clicks clicks;
    LimitTipDialog* d = show(Type::REAL_NAME_REGISTER, 1, clicks);
    tap(d->bt_tip_confirm);
    RealNameDialog* realName = RealNameDialog::Current();
    ASSERT_NE(realName, nullptr);
    // Cancelable gives the dialog a back button in place of the close button, which leads back to
    // the rule beneath.
    EXPECT_EQ(realName->strict, RealNameDialog::e_DialogStrictType::Cancelable);
    EXPECT_TRUE(shown(realName->bt_back));
    EXPECT_FALSE(shown(realName->bt_close));
    EXPECT_EQ(dialog(), d);

    // Back: the rule dialog is still the one shown.
    tap(realName->bt_back);
    seconds(0.5);
    EXPECT_EQ(RealNameDialog::Current(), nullptr);
    EXPECT_EQ(dialog(), d);
    EXPECT_EQ(PGKRoot::Current()->LayerDialogView()->child_count(), 1u);
}

TEST_F(RuleDialogTest, InvalidEntriesAreRefusedOnTheDevice) {
    RealNameDialog* d = RealNameDialog::openRealNameDialog(RealNameDialog::e_DialogStrictType::ForceRealName,
                                                           nullptr);
    // A one-character name, a number of 17 characters instead of 18, and a name in Latin letters:
    // one fault in each row, and the same toast for all three.
    struct Case {
        const char* name;
        const char* number;
    } cases[] = {{"张", "11010519491231002X"}, {"张三", "11010519491231002"}, {"Zhang", "11010519491231002X"}};
    engine::LogCapture log;
    for (const Case& c : cases) {
        d->et_name->set_text(c.name);
        d->et_identify->set_text(c.number);
        tap(d->bt_sumbit);
    }
    EXPECT_EQ(toasts(), std::vector<std::string>(3, "请输入有效姓名"));
    EXPECT_FALSE(d->submitting());
    // All three numbers start with 110105, so those digits in a log line would mean an entered
    // identity number was written out.
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("110105"), std::string::npos) << line.text;
}

TEST_F(RuleDialogTest, ShadowFollowsTheDialogLayerOnly) {
    Clicks clicks;
    show(Type::DEFAULT, 0, clicks);
    PGKRoot* root = PGKRoot::Current();
    EXPECT_TRUE(shown(root->m_ShadowLayer));
    root->showAlertDialog("", "确定?", "好", "", [] {}, nullptr);
    seconds(0.5);
    EXPECT_TRUE(shown(root->m_ShadowLayer));
    engine::Node* alert = root->m_LayerAlertView->find("AlertDialog");
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(shown(alert->find("Panel/bt_cancel")));  // no negative action: no cancel button

    dialog()->dismiss(true);
    dialog()->dismiss(true);  // a second dismiss does nothing
    seconds(0.5);
    // The alert has not been closed, yet the shadow goes: it depends on the dialog layer, not on
    // the alert layer.
    EXPECT_FALSE(shown(root->m_ShadowLayer));
    EXPECT_EQ(root->LayerDialogView()->child_count(), 0u);
}

TEST_F(RuleDialogTest, ToastsLeaveAfterTheirOwnTime) {
    PGKRoot::showToast("一");
    seconds(1);
    PGKRoot::showToast("二");
    frames(1);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"一", "二"}));  // the later one in front
    // The first toast is now about 4.3 seconds old and gone, the second about 3.3 and still up.
    // After another 1.2 seconds the second has gone as well.
    seconds(3.3);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"二"}));
    seconds(1.2);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(RuleDialogTest, CountDownLabelTexts) {
    // The unit changes at two minutes: 121 seconds is shown as 2 minutes, 120 as seconds. Zero and
    // below hide the label.
    struct Case {
        int seconds;
        const char* text;  // nullptr: hidden
    } cases[] = {{121, "距防沉迷下线还剩:2分钟"}, {120, "距防沉迷下线还剩:120秒"}, {1, "距防沉迷下线还剩:1秒"},
                 {0, nullptr}, {-5, nullptr}};
    for (const Case& c : cases) {
        PGKRoot::updateCountDownTips(c.seconds);
        auto& label = PGKRoot::Current()->m_LabelCountDown;
        EXPECT_EQ(shown(label), c.text != nullptr) << c.seconds;
        if (c.text) {
            EXPECT_EQ(label->text, c.text);
        }
    }
}

TEST_F(RuleDialogTest, BannerTextIsShownVerbatim) {
    PGKRoot& root = PGKRoot::GetInstance();
    // Braces in the text are not treated as placeholders. Title and text are joined with a colon,
    // and an empty text hides the banner.
    root.updatePopupTip("温馨提醒", "{0} 还剩 {1}");
    EXPECT_EQ(root.m_PopCountTimeTipView->text(), "温馨提醒 : {0} 还剩 {1}");
    EXPECT_TRUE(root.m_PopCountTimeTipView->isShowing());
    root.updatePopupTip("温馨提醒", "");
    EXPECT_FALSE(root.m_PopCountTimeTipView->isShowing());
}

}  // namespace
}  // namespace kit_tests
