#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "protection/view/base_dialog.h"

namespace com::tavrin::kvguard::view {

// The rule dialog: a title, a text and the buttons of its type (register,
// play-time notice or refusal, spending notice, login retry). At most one is
// current; a forced one is not replaced by the next request.
class LimitTipDialog : public BaseDialog {
public:
    enum class e_DialogType { DEFAULT = 0, REAL_NAME_REGISTER = 1, TIME_LIMIT = 2, PAYMENT_LIMIT = 3, LOGIN_RETRY = 4 };

    class IOnLimitDialogListener {
    public:
        virtual ~IOnLimitDialogListener() = default;
        virtual void onPositiveButtonClicked() = 0;
        virtual void onNegativeButtonClicked() = 0;
    };
    // Adapts two functions to the listener interface; either may be empty, and that button is then
    // silently ignored.
    class OnLimitDialogListener : public IOnLimitDialogListener {
    public:
        OnLimitDialogListener(std::function<void()> positive, std::function<void()> negative)
            : m_onPositiveButtonClicked(std::move(positive)), m_onNegativeButtonClicked(std::move(negative)) {}
        void onPositiveButtonClicked() override {
            if (m_onPositiveButtonClicked) m_onPositiveButtonClicked();
        }
        void onNegativeButtonClicked() override {
            if (m_onNegativeButtonClicked) m_onNegativeButtonClicked();
        }
        std::function<void()> m_onPositiveButtonClicked;
        std::function<void()> m_onNegativeButtonClicked;
    };
    using Listener = std::shared_ptr<IOnLimitDialogListener>;

    engine::Weak<engine::Button> bt_tip_confirm;
    engine::Weak<engine::Button> bt_tip_quit;
    engine::Weak<engine::Text> tv_content;
    engine::Weak<engine::Text> tv_title;
    engine::Weak<engine::Text> tv_real_tip;
    engine::Weak<engine::Node> ll_bubble_popup;
    engine::Weak<engine::Node> ll_auth_switch;
    engine::Weak<engine::Node> ll_auth_tip;
    std::string title;
    std::string content;
    // Matters only for TIME_LIMIT: 1 forces a quit or an account switch, 2 adds the verification
    // tip, and other values show a plain notice.
    int restrictType = 0;
    e_DialogType dialogType = e_DialogType::DEFAULT;
    // Shared, because the way back from the real-name form keeps a copy that may outlive this
    // dialog. May be null.
    Listener onResultListener;
    // Read by onQuit_Clicked alone; dismiss does not look at it, so closing the dialog from code
    // never quits the game.
    bool forceQuitOnDismiss = false;

    static void showLimitTipDialog(e_DialogType state, int restrictType, const std::string& title,
                                   const std::string& desc, Listener onResultListener);
    static void forceClose();
    static void showToast(const std::string& text);
    static void checkPGKCanvas();
    // The current rule dialog, or nullptr.
    static LimitTipDialog* Current();

    // A refusal that only quitting or another account ends: shown now, and
    // kept in force, so that when any other rule dialog closes (a spending
    // notice that had to close it) it is shown again. A new login lifts it.
    static void showRefusal(e_DialogType state, int restrictType, const std::string& title, const std::string& desc,
                            Listener onResultListener);
    static void liftRefusal();
    static bool refusalInForce() { return refusal_.has_value(); }

    void Setup(e_DialogType state, int restrictType, const std::string& title, const std::string& desc,
               Listener onResultListener);
    void onCreate();
    // Needs dialogType, restrictType and the template's quit label to be set, which Setup and
    // onCreate see to.
    void setupByRestrictType();
    void onComfirm_Clicked();
    void onQuit_Clicked();
    void onSwitchAccount_Clicked();
    bool isForceShow() const;

    void awake() override;

    static void bind(engine::ClassBinder<LimitTipDialog>& b);

protected:
    void on_dismissing() override;

private:
    struct Request {
        e_DialogType state;
        int restrictType;
        std::string title;
        std::string desc;
        Listener listener;
    };
    static void restoreRefusal();

    static inline engine::Weak<LimitTipDialog> current_;
    static inline std::optional<Request> refusal_;
    bool isRefusal_ = false;
    // The quit button's text as the template had it, used again for the types that give no label
    // of their own.
    std::string templateQuitLabel_;
    bool templateLabelTaken_ = false;
};

}  // namespace com::tavrin::kvguard::view
