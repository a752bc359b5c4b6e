#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/reflect/class_binder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace com::tavrin::kvguard::view {

class PopCountTimeTipView;

// The kit's own canvas, built from the template "PGKCanvas": the shadow, the
// progress layer, the dialog, alert and toast layers, the count-down banner
// and label. Kept across scene loads until ByeBye.
class PGKRoot : public engine::Component {
public:
    static constexpr const char* kTemplate = "PGKCanvas";

    engine::Weak<engine::Node> m_ShadowLayer;
    engine::Weak<engine::Node> m_ProgressWaitLayer;
    engine::Weak<engine::Node> m_LayerDialogView;
    engine::Weak<engine::Node> m_LayerAlertView;
    engine::Weak<engine::Node> m_LayerToastView;
    // Template names of the dialogs.
    std::string m_LimitTipDialogPrefab;
    std::string m_DialogRealNamePrefab;
    std::string m_AlertDialogPrefab;
    std::string m_ToastViewPrefab;
    engine::Weak<PopCountTimeTipView> m_PopCountTimeTipView;
    engine::Weak<engine::Text> m_LabelCountDown;

    static PGKRoot& GetInstance();
    // The canvas in use, or nullptr; never creates one.
    static PGKRoot* Current();
    static void showToast(const std::string& text);
    static void updateCountDownTips(int64_t secondsLeft);
    static void ByeBye();

    engine::Node* LayerDialogView() const { return m_LayerDialogView.get(); }
    const std::string& LimitTipDialogPrefab() const { return m_LimitTipDialogPrefab; }
    const std::string& DialogRealNamePrefab() const { return m_DialogRealNamePrefab; }
    // Instantiates a kit template under `parent`; nullptr (logged) when missing.
    static engine::Node* Instantiate(const std::string& templateName, engine::Node* parent);

    void showToastView(const std::string& text);
    void showAlertDialog(const std::string& title, const std::string& message, const std::string& bt1,
                         const std::string& bt2, std::function<void()> onPositiveClicked,
                         std::function<void()> onNegativeClicked);
    void showProgressLayer(bool b);
    void AddView(engine::Node& dialog);
    void UpdateLayers();
    void ShadowOn();
    void ShadowOff();
    void updatePopupTip(const std::string& v, const std::string& showDesc);
    void dismissCountTimePop();
    void popupTipAnimate();

    void awake() override;

    static void bind(engine::ClassBinder<PGKRoot>& b);

private:
    static inline engine::Weak<PGKRoot> m_Instance;
};

}  // namespace com::tavrin::kvguard::view
