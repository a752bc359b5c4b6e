/*
 * Owns the kit's canvas and hangs its screens in separate layers for dialogs, alerts and toasts.
 * GetInstance hands out the one root, building it when needed, and Instantiate makes screens from
 * JSON templates. The dialog shadow is not switched by the dialogs directly: UpdateLayers derives
 * it from what the dialog layer holds, so it has to be called after a dialog opens or closes.
 * Layers and labels are weak references and may be empty, hence the checks before use.
 */
#include "protection/view/pgk_root.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "protection/register_protection_types.h"
#include "protection/view/alert_dialog.h"
#include "protection/view/base_dialog.h"
#include "protection/view/pop_count_time_tip_view.h"
#include "protection/view/toast_view.h"

namespace com::tavrin::kvguard::view {

void PGKRoot::bind(engine::ClassBinder<PGKRoot>& b) {
    b.field("m_ShadowLayer", &PGKRoot::m_ShadowLayer)
        .field("m_ProgressWaitLayer", &PGKRoot::m_ProgressWaitLayer)
        .field("m_LayerDialogView", &PGKRoot::m_LayerDialogView)
        .field("m_LayerAlertView", &PGKRoot::m_LayerAlertView)
        .field("m_LayerToastView", &PGKRoot::m_LayerToastView)
        .field("m_LimitTipDialogPrefab", &PGKRoot::m_LimitTipDialogPrefab)
        .field("m_DialogRealNamePrefab", &PGKRoot::m_DialogRealNamePrefab)
        .field("m_AlertDialogPrefab", &PGKRoot::m_AlertDialogPrefab)
        .field("m_ToastViewPrefab", &PGKRoot::m_ToastViewPrefab)
        .field("m_PopCountTimeTipView", &PGKRoot::m_PopCountTimeTipView)
        .field("m_LabelCountDown", &PGKRoot::m_LabelCountDown);
}

engine::Node* PGKRoot::Instantiate(const std::string& templateName, engine::Node* parent) {
    // Comes before loading so that the kit's component types are registered when the template
    // names them.
    register_protection_types();
    auto& engine = engine::Engine::current();
    // Templates sit beside the scene folder: with scenes in "data/scenes", "ToastView" is read
    // from "data/templates/ToastView.json".
    auto file = engine.scenes().scene_dir().parent_path() / "templates" / (templateName + ".json");
    engine::Node* node = engine.scenes().loader().instantiate(file, parent);
    if (!node) engine::log_error("[PlayGuardKit]the template \"" + templateName + "\" could not be made");
    return node;
}

// Only looks; unlike GetInstance it never builds a root, and it may return null.
PGKRoot* PGKRoot::Current() { return m_Instance.get(); }

// Tries the remembered root, then one already in the tree, then the template, and last a bare
// node, so callers always get a reference. A root waiting to be destroyed is passed over, since
// anything hung on it would go with it.
PGKRoot& PGKRoot::GetInstance() {
    if (PGKRoot* root = m_Instance.get(); root && !root->destroy_pending() && !root->node().destroy_pending())
        return *root;
    auto& tree = engine::Engine::current().tree();
    if (PGKRoot* found = tree.find_object_of_type<PGKRoot>(true)) {
        m_Instance = found;
        tree.keep(&found->node());
        return *found;
    }
    engine::Node* node = Instantiate(kTemplate, nullptr);
    PGKRoot* root = node ? node->get_component<PGKRoot>() : nullptr;
    if (!root) {
        // Without its template the kit still needs somewhere to hang its
        // screens: a bare canvas, whose dialogs then cannot be made.
        if (!node) node = tree.create_node(kTemplate);
        // Also reached when the template loads but carries no PGKRoot; the component is then added
        // to the template's node.
        root = node->add_component<PGKRoot>();
    }
    node->set_name(kTemplate);
    m_Instance = root;
    return *root;
}

void PGKRoot::awake() {
    engine::Engine::current().tree().keep(&node());
    // Keeps a root that is already remembered; a second one waking up does not take its place.
    if (!m_Instance) m_Instance = this;
    ShadowOff();
    dismissCountTimePop();
}

// Reads m_Instance directly, because GetInstance would build a root just to destroy it. The reset
// makes Current return null at once.
void PGKRoot::ByeBye() {
    if (PGKRoot* root = m_Instance.get()) root->node().destroy();
    m_Instance.reset();
}

void PGKRoot::showToast(const std::string& text) { GetInstance().showToastView(text); }

// A new view is made per call, and earlier toasts are not touched.
void PGKRoot::showToastView(const std::string& text) {
    engine::Node* node = Instantiate(m_ToastViewPrefab, m_LayerToastView.get());
    if (!node) return;
    node->set_name("ToastView");
    node->rect().anchored_position = {0, 0};
    if (auto* toast = node->get_component<ToastView>()) {
        toast->setup(text);
        toast->show();
    }
}

void PGKRoot::showAlertDialog(const std::string& title, const std::string& message, const std::string& bt1,
                              const std::string& bt2, std::function<void()> onPositiveClicked,
                              std::function<void()> onNegativeClicked) {
    engine::Node* node = Instantiate(m_AlertDialogPrefab, m_LayerAlertView.get());
    if (!node) return;
    node->set_name("AlertDialog");
    if (auto* alert = node->get_component<AlertDialog>()) {
        alert->setup(title, message, bt1, bt2, std::move(onPositiveClicked), std::move(onNegativeClicked));
        alert->show();
    }
}

void PGKRoot::showProgressLayer(bool b) {
    if (b) engine::log_routine_warning("showProgressLayer");
    if (m_ProgressWaitLayer) {
        m_ProgressWaitLayer->set_active(b);
        // Moved behind its siblings in the order, so views added since the last wait do not come
        // after it.
        if (b) m_ProgressWaitLayer->set_as_last_sibling();
    }
}

void PGKRoot::AddView(engine::Node& dialog) {
    // Does nothing for a dialog made directly in the layer, as showLimitTipDialog does.
    if (m_LayerDialogView && dialog.parent() != m_LayerDialogView.get()) dialog.set_parent(m_LayerDialogView.get());
}

// Counts afresh from the layer's children instead of keeping a tally that could drift. A dialog
// that is fading out no longer counts: with one fading and one open the shadow stays, with only
// the fading one it goes.
void PGKRoot::UpdateLayers() {
    if (!m_LayerDialogView) return;
    bool any = false;
    for (engine::Node* child : m_LayerDialogView->children()) {
        if (child->destroy_pending() || !child->active_self()) continue;
        auto* dialog = child->get_component<BaseDialog>();
        if (dialog && !dialog->IsDismissing()) any = true;
    }
    if (any) ShadowOn();
    else ShadowOff();
}

void PGKRoot::ShadowOn() {
    if (m_ShadowLayer) m_ShadowLayer->set_active(true);
}

void PGKRoot::ShadowOff() {
    if (m_ShadowLayer) m_ShadowLayer->set_active(false);
}

void PGKRoot::updateCountDownTips(int64_t secondsLeft) {
    engine::log("updateCountDownTips:" + std::to_string(secondsLeft));
    engine::Text* label = GetInstance().m_LabelCountDown.get();
    if (!label) return;
    // Zero or less hides the label, so a finished countdown leaves no old text on screen.
    if (secondsLeft <= 0) {
        label->node().set_active(false);
        return;
    }
    label->node().set_active(true);
    // Minutes are rounded down and start at 121 seconds: 121 shows "2分钟", 179 also "2分钟", while
    // 120 shows "120秒".
    label->set_text("距防沉迷下线还剩:" +
                    (secondsLeft >= 121 ? std::to_string(secondsLeft / 60) + "分钟" : std::to_string(secondsLeft) + "秒"));
}

// Passes the text on to the banner; without a banner the call has no effect.
void PGKRoot::updatePopupTip(const std::string& v, const std::string& showDesc) {
    if (auto* banner = m_PopCountTimeTipView.get()) banner->updatePopupTip(v, showDesc);
}

void PGKRoot::dismissCountTimePop() {
    if (auto* banner = m_PopCountTimeTipView.get()) banner->node().set_active(false);
}

void PGKRoot::popupTipAnimate() {
    if (auto* banner = m_PopCountTimeTipView.get()) banner->popupTipAnimate();
}

}  // namespace com::tavrin::kvguard::view
