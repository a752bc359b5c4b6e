/*
 * Chooses what the player sees for the seconds left: a tip while time remains, the count-down
 * label during play, and a refusal dialog at the end. The texts depend on the current user's
 * account type and come mostly from CommonConfig.
 */
#include "protection/play_guard_platform.h"

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "protection/common_config.h"
#include "protection/play_guard_core.h"
#include "protection/view/limit_tip_dialog.h"
#include "protection/view/pgk_root.h"

namespace com::tavrin::kvguard {

using view::LimitTipDialog;
using view::PGKRoot;

namespace {
// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. `from` must not be empty.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::shared_ptr<LimitTipDialog::IOnLimitDialogListener> exit_on_both() {
    auto exit = [] { PlayGuardCore::getInstance().handleExit(); };
    return std::make_shared<LimitTipDialog::OnLimitDialogListener>(exit, exit);
}
}  // namespace

void PlayGuardPlatform::showCountTimePop(int64_t seconds) {
    engine::log_warning("[PlayGuardKit]showCountTimePop seconds = " + std::to_string(seconds));
    auto* user = PlayGuardCore::getInstance().getCurrentUser();
    if (!user) return;
    if (seconds <= 0) {
        dismissCountTimePop();
        return;
    }
    auto& config = CommonConfig::getInstance();
    std::string text;
    // Minutes are rounded up: 600 seconds give 10分钟 and 601 give 11分钟. From 60 seconds down the
    // fixed limit text is used.
    if (user->accountType <= 0)
        text = "您尚未登记实名认证信息，需要登记实名信息后才可进行游戏。";
    else if (seconds > 60)
        text = replace_all(config.strictRemainMessage, "#分钟#", std::to_string((seconds - 1) / 60 + 1) + "分钟");
    else
        text = config.strictLimitMessage;
    PGKRoot::GetInstance().updatePopupTip("温馨提醒", text);
    // The tip's text is updated even when pop-ups are switched off; only the animation depends on
    // the setting.
    if (config.enablePopupTips) PGKRoot::GetInstance().popupTipAnimate();
}

// Outside gameplay the label is given 0 instead of the real time.
void PlayGuardPlatform::updateCountDownTips(int64_t seconds) { PGKRoot::updateCountDownTips(inGameplay ? seconds : 0); }

// Open dialogs and the tip go away even if no player is current; the refusal itself needs one.
// Type 0 is told to register, the others that time is up, and both buttons ask the game to quit.
void PlayGuardPlatform::showDenyPopup() {
    LimitTipDialog::forceClose();
    dismissCountTimePop();
    auto* user = PlayGuardCore::getInstance().getCurrentUser();
    if (!user) return;
    auto& config = CommonConfig::getInstance();
    if (user->accountType > 0) {
        LimitTipDialog::showRefusal(LimitTipDialog::e_DialogType::TIME_LIMIT, 1, config.mentionTitle,
                                    config.mentionMessage + config.strictLimitMessage, exit_on_both());
    } else {
        LimitTipDialog::forceClose();
        LimitTipDialog::showRefusal(LimitTipDialog::e_DialogType::REAL_NAME_REGISTER, 1, config.mentionTitle,
                                    config.unidentifyMessage, exit_on_both());
    }
}

void PlayGuardPlatform::dismissCountTimePop() { PGKRoot::GetInstance().dismissCountTimePop(); }

void PlayGuardPlatform::dismissCountTimePopSimple() { PGKRoot::GetInstance().dismissCountTimePop(); }

}  // namespace com::tavrin::kvguard
