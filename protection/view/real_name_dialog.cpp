#include "protection/view/real_name_dialog.h"

#include <cstdint>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "protection/common_config.h"
#include "protection/entity/srv_listeners.h"
#include "protection/services/http_service.h"
#include "protection/services/user_service.h"
#include "protection/utils/unit_utils.h"
#include "protection/view/pgk_root.h"

namespace com::tavrin::kvguard::view {

using entity::RegisterResponseData;
using services::UserService;

namespace {

// The code points of a UTF-8 text; a byte that starts no sequence counts as
// one unknown character.
std::vector<uint32_t> code_points(const std::string& s) {
    // The lead byte is masked and each following byte adds six bits. For E4 B8 AD, len is 3 and
    // the mask 0x7F >> 3 is 0x0F, so 0x4, 0x38 and 0x2D combine to 0x4E2D.
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        uint8_t b = uint8_t(s[i]);
        size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        // A sequence cut off by the end of the text lands here too. Only one byte is skipped, and
        // checkName later refuses the name because 0xFFFD is outside its range.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Sets `len` to the byte length of the space found and leaves it alone otherwise. `at` must be
// below the size; near the end, compare sees a shorter piece and does not match.
bool is_space_at(const std::string& s, size_t at, size_t& len) {
    unsigned char c = s[at];
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        len = 1;
        return true;
    }
    // No-break space and the ideographic space.
    if (s.compare(at, 2, "\xC2\xA0") == 0) {
        len = 2;
        return true;
    }
    if (s.compare(at, 3, "\xE3\x80\x80") == 0) {
        len = 3;
        return true;
    }
    return false;
}

const char* kTip =
    "根据《国家新闻出版署关于防止未成年人沉迷网络游戏工作的通知》以及《国家新闻出版署关于进一步严格管理切实防止未成年人沉迷网络游戏的通知》，游戏用户账号需要实名注册和登录，请登记实名认证信息。";

}  // namespace

void RealNameDialog::bind(engine::ClassBinder<RealNameDialog>& b) {
    b.inherit<BaseDialog>()
        .field("bt_sumbit", &RealNameDialog::bt_sumbit)
        .field("bt_close", &RealNameDialog::bt_close)
        .field("bt_back", &RealNameDialog::bt_back)
        .field("tv_title", &RealNameDialog::tv_title)
        .field("et_name", &RealNameDialog::et_name)
        .field("et_identify", &RealNameDialog::et_identify)
        .field("tv_tip", &RealNameDialog::tv_tip)
        .field("m_waitLayer", &RealNameDialog::m_waitLayer);
}

std::string RealNameDialog::trim(const std::string& text) {
    size_t begin = 0, end = text.size(), len = 0;
    while (begin < end && is_space_at(text, begin, len)) begin += len;
    while (end > begin) {
        // Steps back over continuation bytes to the start of the last character, because spaces
        // may take two or three bytes. With a three-byte name character followed by E3 80 80, end
        // is 6, back stops at 3, and 3 + 3 == 6 moves end to 3.
        size_t back = end - 1;
        while (back > begin && (uint8_t(text[back]) & 0xC0) == 0x80) --back;
        if (!is_space_at(text, back, len) || back + len != end) break;
        end = back;
    }
    return text.substr(begin, end - begin);
}

bool RealNameDialog::checkName(const std::string& name) {
    auto cps = code_points(name);
    // Counts characters, not bytes: a single Chinese character takes three bytes in UTF-8 but is
    // still too short.
    if (cps.size() < 2) return false;
    for (uint32_t cp : cps)
        if (!((cp >= 0x4E00 && cp <= 0x9FA5) || cp == 0x00B7)) return false;
    return true;
}

bool RealNameDialog::acceptRegistration(RegisterResponseData& reply) {
    if (!reply.isok) return false;
    // The derived type is written before the range test below, so it can make the reply
    // acceptable. Type 0 with age 0 stays 0 and is refused.
    if (reply.accountType == 0 && reply.age != 0) reply.accountType = UserService::getUserTypeByAge(reply.age);
    return UserService::validateToken(reply.getToken()) && reply.accountType >= 1 && reply.accountType <= 4;
}

RealNameDialog* RealNameDialog::Current() { return current_.get(); }

void RealNameDialog::awake() {
    BaseDialog::awake();
    node().set_active(false);
}

RealNameDialog* RealNameDialog::openRealNameDialog(e_DialogStrictType forceStrict, Listener onResultListener,
                                                   std::shared_ptr<IBackPressListener> backPressListener) {
    PGKRoot& root = PGKRoot::GetInstance();
    engine::Node* node = PGKRoot::Instantiate(root.DialogRealNamePrefab(), root.LayerDialogView());
    if (!node) return nullptr;
    auto* dialog = node->get_component<RealNameDialog>();
    if (!dialog) return nullptr;
    node->set_name("RealNameDialog_" + std::to_string(node->instance_id()));
    root.AddView(*node);
    // awake switches the node off, so it must be switched on again before the dialog is shown.
    node->set_active(true);
    dialog->setup(forceStrict, std::move(onResultListener), std::move(backPressListener));
    dialog->show();
    saveDialogReference(dialog);
    return dialog;
}

// Keeps one current dialog: an earlier one is dismissed if it is a different one, not already
// being destroyed, and active in the hierarchy. The reference moves to the new dialog in either
// case.
void RealNameDialog::saveDialogReference(RealNameDialog* dialog) {
    if (RealNameDialog* earlier = current_.get();
        earlier && earlier != dialog && !earlier->destroy_pending() && earlier->node().active_in_hierarchy())
        earlier->dismiss(false);
    current_ = dialog;
}

void RealNameDialog::setup(e_DialogStrictType strict_, Listener listener, std::shared_ptr<IBackPressListener> back) {
    strict = strict_;
    onResultListener = std::move(listener);
    backPressListener = std::move(back);
    onCreate();
}

// Wires the buttons from `strict` and `backPressListener`, so setup stores both first. Old
// listeners are removed before new ones are added; otherwise a second setup would make one press
// act twice.
void RealNameDialog::onCreate() {
    SetWait(false);
    engine::Weak<RealNameDialog> self(this);
    if (bt_back) {
        bt_back->remove_all_listeners();
        if (backPressListener) {
            bt_back->node().set_active(true);
            bt_back->add_listener([self] {
                if (!self) return;
                if (self->backPressListener) self->backPressListener->onBack();
                // onBack runs the caller's code, which may destroy the dialog, so the weak
                // reference is tested again.
                if (self) self->dismiss(true);
            });
        } else {
            bt_back->node().set_active(false);
        }
    }
    if (bt_close) {
        bt_close->remove_all_listeners();
        // A back listener also hides the close button, leaving the back button as the way out.
        if (strict == e_DialogStrictType::NotCancelable || backPressListener) {
            bt_close->node().set_active(false);
        } else {
            bt_close->add_listener([self] {
                if (self) self->onClose();
            });
        }
    }
    if (bt_sumbit) {
        bt_sumbit->remove_all_listeners();
        bt_sumbit->add_listener([self] {
            if (self) self->onSubmitClicked();
        });
    }
    if (tv_tip) tv_tip->set_text(kTip);
}

void RealNameDialog::callback(bool isok, const RegisterResponseData* reply) {
    if (onResultListener) onResultListener->OnCallback(isok, reply);
}

// Under ForceRealName the player must first confirm leaving, and the listener then gets a reply
// that says it was cancelled. In the other modes the listener gets false with no reply, and the
// dialog goes at once.
void RealNameDialog::onClose() {
    if (strict != e_DialogStrictType::ForceRealName) {
        callback(false, nullptr);
        dismiss(true);
        return;
    }
    engine::Weak<RealNameDialog> self(this);
    PGKRoot::GetInstance().showAlertDialog(
        "", "确定不进行实名登记吗？", "不登记", "",
        [self] {
            if (!self) return;
            RegisterResponseData cancelled = RegisterResponseData::createErrorData("用户已取消");
            self->callback(false, &cancelled);
            if (self) self->dismiss(true);
        },
        [] {});
}

void RealNameDialog::onSubmitClicked() {
    std::string name = trim(et_name ? et_name->text() : "");
    std::string number = trim(et_identify ? et_identify->text() : "");
    if (checkName(name) && utils::UnitUtils::checkIdentify(number)) onSubmit(name, number);
    else PGKRoot::showToast("请输入有效姓名");
}

void RealNameDialog::onSubmit(const std::string& name, const std::string& identify) {
    // One registration at a time: a second press while the first is under
    // way would register twice.
    if (submitting_) return;
    submitting_ = true;
    SetWait(true);
    engine::Weak<RealNameDialog> self(this);
    auto replies = std::make_shared<SrvRegisterListener>(
        [self](const RegisterResponseData& reply) {
            if (!self) return;
            self->submitting_ = false;
            self->SetWait(false);
            RegisterResponseData accepted = reply;
            if (acceptRegistration(accepted)) {
                engine::log("postHttpRegister isok");
                self->callback(true, &accepted);
                if (self) self->dismiss(true);
            } else {
                engine::log("postHttpRegister not valid id");
                // A reply refused here may carry the server's success text:
                // the player is told of the failure instead.
                if (accepted.isok) {
                    accepted.isok = false;
                    accepted.msg.reset();
                }
                self->callback(false, &accepted);
            }
        },
        [self](const std::string& msg) {
            if (!self) return;
            self->submitting_ = false;
            self->SetWait(false);
            engine::log_error("RealNameDialog: postHttpRegister :" + msg);
            self->callback(false, nullptr);
        });
    auto messages = std::make_shared<SrvMessageListener>(
        [](const entity::MessageMap& map) { CommonConfig::getInstance().updateFromMaps(&map); });
    services::HttpService::postHttpRegister(identify, name, CommonConfig::bundleId, replies, messages);
}

// Only shows or hides the wait layer; the guard against a second registration is `submitting_`,
// which works even without that layer.
void RealNameDialog::SetWait(bool b) {
    if (m_waitLayer) m_waitLayer->set_active(b);
}

void RealNameDialog::on_dismissing() {
    // What was typed goes with the dialog.
    if (et_name) et_name->set_text("");
    if (et_identify) et_identify->set_text("");
}

}  // namespace com::tavrin::kvguard::view
