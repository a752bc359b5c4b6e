#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "protection/entity/register_response_data.h"
#include "protection/view/base_dialog.h"
#include "protection/view/small_components.h"

namespace com::tavrin::kvguard::view {

// Takes the player's name and resident ID number, checks both on the device
// and registers them with the protection server. Nothing typed is kept after
// the dialog goes.
class RealNameDialog : public BaseDialog {
public:
    enum class e_DialogStrictType { ForceRealName = 0, Cancelable = 1, NotCancelable = 2, ByApi = 3 };

    class IRealNameCallbackListener {
    public:
        virtual ~IRealNameCallbackListener() = default;
        // `responseData` may be none.
        virtual void OnCallback(bool isok, const entity::RegisterResponseData* responseData) = 0;
    };
    class RealNameCallbackListener : public IRealNameCallbackListener {
    public:
        explicit RealNameCallbackListener(std::function<void(bool, const entity::RegisterResponseData*)> fn)
            : m_OnCallback(std::move(fn)) {}
        void OnCallback(bool isok, const entity::RegisterResponseData* responseData) override {
            if (m_OnCallback) m_OnCallback(isok, responseData);
        }
        std::function<void(bool, const entity::RegisterResponseData*)> m_OnCallback;
    };
    using Listener = std::shared_ptr<IRealNameCallbackListener>;

    engine::Weak<engine::Button> bt_sumbit;
    engine::Weak<engine::Button> bt_close;
    engine::Weak<engine::Button> bt_back;
    engine::Weak<engine::Text> tv_title;
    engine::Weak<engine::InputField> et_name;
    engine::Weak<engine::InputField> et_identify;
    engine::Weak<engine::Text> tv_tip;
    engine::Weak<engine::Node> m_waitLayer;
    Listener onResultListener;
    std::shared_ptr<IBackPressListener> backPressListener;
    e_DialogStrictType strict = e_DialogStrictType::ForceRealName;

    static RealNameDialog* openRealNameDialog(e_DialogStrictType forceStrict, Listener onResultListener,
                                              std::shared_ptr<IBackPressListener> backPressListener = nullptr);
    static void saveDialogReference(RealNameDialog* dialog);
    static RealNameDialog* Current();

    void setup(e_DialogStrictType strict, Listener onResultListener,
               std::shared_ptr<IBackPressListener> backPressListener = nullptr);
    void onCreate();
    void onSubmit(const std::string& name, const std::string& identify);
    void SetWait(bool b);
    bool submitting() const { return submitting_; }

    // Chinese characters (U+4E00 to U+9FA5) and the middle dot, at least two.
    static bool checkName(const std::string& name);
    // A registration counts only with a valid token and a type 1 to 4; a
    // type 0 with an age takes its type from the age (written back).
    static bool acceptRegistration(entity::RegisterResponseData& reply);
    static std::string trim(const std::string& text);

    void awake() override;

    static void bind(engine::ClassBinder<RealNameDialog>& b);

protected:
    void on_dismissing() override;

private:
    void onClose();
    void onSubmitClicked();
    void callback(bool isok, const entity::RegisterResponseData* reply);

    static inline engine::Weak<RealNameDialog> current_;
    bool submitting_ = false;
};

}  // namespace com::tavrin::kvguard::view
