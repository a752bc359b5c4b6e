/*
 * Shows the rule dialogs and acts on their buttons. A static request closes or yields to the
 * current dialog, makes a new one from its template under PGKRoot, fills it through Setup and
 * records it in current_. Clicks then run the caller's listener, open the real-name dialog, or
 * exit the game. A refusal is also stored in refusal_, apart from the dialog that shows it, so it
 * outlives that dialog and comes back after another one closes until it is lifted.
 */
#include "protection/view/limit_tip_dialog.h"

#include "engine/engine.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/node.h"
#include "protection/play_guard_core.h"
#include "protection/services/user_service.h"
#include "protection/view/pgk_root.h"
#include "protection/view/real_name_dialog.h"
#include "protection/view/small_components.h"

namespace com::tavrin::kvguard::view {

using entity::RegisterResponseData;

namespace {

const char* kNetworkHint = "无法完成实名认证，请确认网络情况并稍后重试。";

// Types 1 to 4 name the group directly and the age is ignored. Type 0 goes by age: 0 counts as not
// verified, 12 fails the test for 8 and passes the one for 16, and 18 falls through to adult.
// Other types give an empty label.
std::string label_for(int accountType, int age) {
    switch (accountType) {
        case 1: return "8岁以下未成年用户";
        case 2: return "16岁以下未成年用户";
        case 3: return "18岁以下未成年用户";
        case 4: return "成年人用户";
        case 0:
            if (age == 0) return "未认证用户";
            if (age < 8) return "8岁以下未成年用户";
            if (age < 16) return "16岁以下未成年用户";
            if (age < 18) return "18岁以下未成年用户";
            return "成年人用户";
        default: return "";
    }
}

// A null label keeps the text the button already has.
void show_button(const engine::Weak<engine::Button>& button, bool shown, const char* label = nullptr) {
    if (!button) return;
    button->node().set_active(shown);
    if (label)
        if (auto* marker = button->get_component<UIMarker>()) marker->setText(label);
}

void show_node(const engine::Weak<engine::Node>& node, bool shown) {
    if (node) node->set_active(shown);
}

// Picks one of three texts: the reply's own message, noMessage when the reply has none, or the
// network hint when there is no reply at all.
void toast_failure(const RegisterResponseData* reply, const char* noMessage) {
    if (reply && !reply->getMsg().empty()) PGKRoot::showToast(reply->getMsg());
    else PGKRoot::showToast(reply ? noMessage : kNetworkHint);
}

}  // namespace

void LimitTipDialog::bind(engine::ClassBinder<LimitTipDialog>& b) {
    b.inherit<BaseDialog>()
        .field("bt_tip_confirm", &LimitTipDialog::bt_tip_confirm)
        .field("bt_tip_quit", &LimitTipDialog::bt_tip_quit)
        .field("tv_content", &LimitTipDialog::tv_content)
        .field("tv_title", &LimitTipDialog::tv_title)
        .field("tv_real_tip", &LimitTipDialog::tv_real_tip)
        .field("ll_bubble_popup", &LimitTipDialog::ll_bubble_popup)
        .field("ll_auth_switch", &LimitTipDialog::ll_auth_switch)
        .field("ll_auth_tip", &LimitTipDialog::ll_auth_tip);
}

LimitTipDialog* LimitTipDialog::Current() { return current_.get(); }

void LimitTipDialog::awake() {
    BaseDialog::awake();
    node().set_active(false);
}

// Called for its side effect: GetInstance finds or builds the canvas, and the result is not
// needed.
void LimitTipDialog::checkPGKCanvas() { PGKRoot::GetInstance(); }

void LimitTipDialog::showToast(const std::string& text) { PGKRoot::showToast(text); }

// Registration, time limit and login retry hold their place against later requests. The plain and
// the spending notice give way.
bool LimitTipDialog::isForceShow() const {
    return dialogType != e_DialogType::DEFAULT && dialogType != e_DialogType::PAYMENT_LIMIT;
}

void LimitTipDialog::showLimitTipDialog(e_DialogType state, int restrictType, const std::string& title,
                                        const std::string& desc, Listener onResultListener) {
    checkPGKCanvas();
    if (LimitTipDialog* current = current_.get(); current && !current->destroy_pending() &&
                                                  current->node().active_in_hierarchy()) {
        // The forced dialog wins: the new request is dropped here and its listener is never
        // called.
        if (current->isForceShow()) return;
        current->dismiss(false);
        current_.reset();
    }
    PGKRoot& root = PGKRoot::GetInstance();
    engine::Node* node = PGKRoot::Instantiate(root.LimitTipDialogPrefab(), root.LayerDialogView());
    // By now a replaceable dialog has already been closed, so a template that cannot be made
    // leaves no rule dialog up.
    if (!node) return;
    auto* dialog = node->get_component<LimitTipDialog>();
    if (!dialog) return;
    node->set_name("LimitTipDialog_" + std::to_string(node->instance_id()));
    root.AddView(*node);
    node->set_active(true);
    // Setup comes before show, so the dialog has its texts, buttons and listener before it starts
    // to appear.
    dialog->Setup(state, restrictType, title, desc, std::move(onResultListener));
    dialog->show();
    current_ = dialog;
    // Runs last because UpdateLayers looks at the active dialogs in the layer to decide on the
    // shadow.
    root.UpdateLayers();
}

void LimitTipDialog::showRefusal(e_DialogType state, int restrictType, const std::string& title,
                                 const std::string& desc, Listener onResultListener) {
    // Stored before showing, since a forced dialog may block the request below. The refusal then
    // waits in refusal_ and appears when that dialog closes.
    refusal_ = Request{state, restrictType, title, desc, onResultListener};
    LimitTipDialog* before = current_.get();
    showLimitTipDialog(state, restrictType, title, desc, std::move(onResultListener));
    // Marks only a dialog made by this call. If current_ is unchanged, the request was blocked and
    // the dialog on screen belongs to someone else.
    if (LimitTipDialog* shown = current_.get(); shown && shown != before) shown->isRefusal_ = true;
}

// Only forgets the stored request; a refusal already on screen stays until it is dismissed.
void LimitTipDialog::liftRefusal() { refusal_.reset(); }

void LimitTipDialog::restoreRefusal() {
    if (!refusal_) return;
    if (LimitTipDialog* current = current_.get();
        current && !current->destroy_pending() && !current->IsDismissing() && current->node().active_in_hierarchy())
        return;  // another dialog is up: its own closing brings the refusal back
    // A copy, because showRefusal takes the texts by reference and overwrites refusal_ while it
    // still needs them.
    Request r = *refusal_;
    showRefusal(r.state, r.restrictType, r.title, r.desc, r.listener);
}

void LimitTipDialog::on_dismissing() {
    // The refusal's own closing does not reopen it; only the closing of another rule dialog does.
    if (isRefusal_ || !refusal_) return;
    // After this frame's handlers: the one that closed this dialog may open the next.
    PGKRoot& root = PGKRoot::GetInstance();
    // Handed the root and not this dialog, which is on its way out. If a new dialog is up when the
    // call runs, restoreRefusal does nothing.
    engine::Engine::current().scheduler().call_later(root, 0, [] { restoreRefusal(); }, true);
}

// Closes forced dialogs too, without a fade. It leaves refusal_ alone, so closing some other
// dialog this way still brings a stored refusal back.
void LimitTipDialog::forceClose() {
    if (LimitTipDialog* current = current_.get(); current && !current->destroy_pending())
        current->dismiss(false);
    current_.reset();
    PGKRoot::GetInstance().UpdateLayers();
}

void LimitTipDialog::Setup(e_DialogType state, int restrictType_, const std::string& title_, const std::string& desc,
                           Listener listener) {
    dialogType = state;
    restrictType = restrictType_;
    title = title_;
    content = desc;
    onResultListener = std::move(listener);
    // Must follow the assignments above: onCreate reads the title, the content and the type.
    onCreate();
}

void LimitTipDialog::onCreate() {
    engine::Weak<LimitTipDialog> self(this);
    if (bt_tip_confirm) {
        // Clearing first keeps a second Setup from making one click fire twice. The handlers hold
        // a weak reference, so a click after the dialog is gone does nothing.
        bt_tip_confirm->remove_all_listeners();
        bt_tip_confirm->add_listener([self] {
            if (self) self->onComfirm_Clicked();
        });
    }
    if (bt_tip_quit) {
        bt_tip_quit->remove_all_listeners();
        bt_tip_quit->add_listener([self] {
            if (self) self->onQuit_Clicked();
        });
        // Taken once, before setupByRestrictType writes its own label. A later Setup would
        // otherwise read back a text such as "我已了解" as the template's.
        if (!templateLabelTaken_) {
            if (auto* marker = bt_tip_quit->get_component<UIMarker>()) templateQuitLabel_ = marker->text();
            templateLabelTaken_ = true;
        }
    }
    if (tv_title) tv_title->set_text(title.empty() ? "健康游戏提示" : title);
    if (tv_content) tv_content->set_text(content);
    show_node(ll_bubble_popup, false);
    show_node(ll_auth_switch, false);
    if (ll_auth_switch) {
        auto* click = ll_auth_switch->get_component<ViewClickListener>();
        if (!click) click = ll_auth_switch->add_component<ViewClickListener>();
        // Assigned, not added, so running onCreate again replaces the handler.
        click->OnViewClicked = [self] {
            if (self) self->onSwitchAccount_Clicked();
        };
    }
    setupByRestrictType();
}

// Sets the buttons, hints and quit behaviour from dialogType and, for a time limit, restrictType.
// With TIME_LIMIT and 1 the player gets the quit button and the account switch, and quitting exits
// the game. With 2 the button reads "我已了解", the verification hint shows, and a fresh dialog's
// forceQuitOnDismiss stays false, so the button just closes it.
void LimitTipDialog::setupByRestrictType() {
    const char* templateLabel = templateQuitLabel_.c_str();
    switch (dialogType) {
        case e_DialogType::DEFAULT:
            show_button(bt_tip_confirm, true, "确定");
            show_button(bt_tip_quit, false);
            show_node(ll_auth_tip, false);
            show_node(ll_auth_switch, false);
            forceQuitOnDismiss = false;
            break;
        case e_DialogType::REAL_NAME_REGISTER:
            show_button(bt_tip_confirm, true, "开始实名认证");
            show_button(bt_tip_quit, true, "退出游戏");
            show_node(ll_auth_tip, true);
            show_node(ll_auth_switch, false);
            forceQuitOnDismiss = true;
            break;
        case e_DialogType::TIME_LIMIT:
            show_button(bt_tip_confirm, false);
            if (restrictType == 1) {
                show_button(bt_tip_quit, true, templateLabel);
                show_node(ll_auth_tip, false);
                show_node(ll_auth_switch, true);
                forceQuitOnDismiss = true;
            } else {
                show_button(bt_tip_quit, true, "我已了解");
                show_node(ll_auth_tip, restrictType == 2);
                show_node(ll_auth_switch, false);
            }
            break;
        case e_DialogType::PAYMENT_LIMIT:
            show_button(bt_tip_confirm, true, "关闭");
            show_button(bt_tip_quit, true, templateLabel);
            show_node(ll_auth_tip, false);
            show_node(ll_auth_switch, false);
            forceQuitOnDismiss = false;
            break;
        case e_DialogType::LOGIN_RETRY:
            show_button(bt_tip_confirm, true, "重试");
            show_button(bt_tip_quit, true, "退出");
            show_node(ll_auth_switch, false);
            // The button says quit, but with the flag false onQuit_Clicked calls the listener's
            // negative handler, which decides what happens.
            forceQuitOnDismiss = false;
            break;
    }
}

void LimitTipDialog::onComfirm_Clicked() {
    if (dialogType == e_DialogType::REAL_NAME_REGISTER) {
        engine::Weak<LimitTipDialog> self(this);
        auto state = dialogType;
        // Copied out of the dialog because the back handler may run after it is gone and must
        // still be able to show the same notice again.
        int restrict = restrictType;
        std::string t = title, c = content;
        Listener listener = onResultListener;
        auto onResult = std::make_shared<RealNameDialog::RealNameCallbackListener>(
            [self](bool isok, const RegisterResponseData* reply) {
                auto& core = PlayGuardCore::getInstance();
                // A failed attempt only shows a toast; this dialog and its listener are left as
                // they were.
                if (!isok || !reply) {
                    toast_failure(reply, "无法完成实名认证，请检查证件号。");
                    return;
                }
                std::string label = label_for(reply->accountType, reply->age);
                core.saveUserInfo();
                core.syncServerTime(reply->srvTime);
                core.resetUserInfo(reply->getToken(), reply->accountType, reply->age);
                PGKRoot::showToast("实名认证成功，当前帐号为" + label);
                // The login above counts even if the dialog has gone meanwhile. self is tested
                // again below because the listener may itself destroy the dialog.
                if (!self) return;
                if (self->onResultListener) self->onResultListener->onPositiveButtonClicked();
                if (self) self->dismiss(true);
            });
        auto back = std::make_shared<BackPressListener>([state, restrict, t, c, listener] {
            showLimitTipDialog(state, restrict, t, c, listener);
        });
        RealNameDialog::openRealNameDialog(RealNameDialog::e_DialogStrictType::Cancelable, onResult, back);
        return;
    }
    if (onResultListener) onResultListener->onPositiveButtonClicked();
    if (dialogType == e_DialogType::TIME_LIMIT && restrictType == 1) PlayGuardCore::getInstance().handleExit();
    dismiss(true);
}

void LimitTipDialog::onQuit_Clicked() {
    // Exits without telling the listener and without dismissing the dialog.
    if (forceQuitOnDismiss) {
        PlayGuardCore::getInstance().handleExit();
        return;
    }
    if (onResultListener) onResultListener->onNegativeButtonClicked();
    dismiss(true);
}

void LimitTipDialog::onSwitchAccount_Clicked() {
    engine::Weak<LimitTipDialog> self(this);
    auto onResult = std::make_shared<RealNameDialog::RealNameCallbackListener>(
        [self](bool isok, const RegisterResponseData* reply) {
            if (!isok || !reply) {
                toast_failure(reply, "无法完成实名认证，请稍后重试。");
                return;
            }
            // Type 0 carries no group, so it is worked out from the age. The label and the stored
            // user then agree on the same type.
            int type = reply->accountType == 0 ? services::UserService::getUserTypeByAge(reply->age)
                                               : reply->accountType;
            std::string label = label_for(type, reply->age);
            PlayGuardCore::getInstance().resetUserInfo(reply->getToken(), type, reply->age);
            // Both must say adult: type 4 with age 17 takes the other branch, where the dialog and
            // a stored refusal stay in force.
            if (type == 4 && reply->age > 17) {
                // Lifted before dismiss, so that on_dismissing finds no refusal to bring back. It
                // also takes effect when this dialog no longer exists.
                liftRefusal();
                PGKRoot::showToast("实名认证成功，\n当前帐号为" + label);
                if (self) self->dismiss(true);
            } else {
                PGKRoot::showToast("实名认证成功。");
                if (self) self->setupByRestrictType();
            }
        });
    RealNameDialog::openRealNameDialog(RealNameDialog::e_DialogStrictType::ByApi, onResult);
}

}  // namespace com::tavrin::kvguard::view
