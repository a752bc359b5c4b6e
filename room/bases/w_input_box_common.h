#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "room/codeentry/input_box.h"

class ItemController;
class UpwinController;
class ScreenController;
class QueryManager;

// The behaviour on a code box window that takes its entry from the InputBox
// on the same object. It keeps the box's preconditions, opens the box when
// the entry is right and restores the opened state on every load.
class w_input_box_common : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_input_box_common>& b);

    void start() override;

    void Init(const std::optional<std::string>& stat);
    // Re-evaluates the preconditions against the stored states; the window
    // stack calls it each time the window is shown.
    void getConditions();

    virtual void setConditions() = 0;
    virtual void InitTask(const std::string& stat) = 0;
    virtual void _Inputbox_setup_complete() = 0;
    virtual void _Inputbox_success() = 0;

    InputBox::Conditions conditions;
    std::vector<engine::Weak<engine::Node>> Delobjctes;
    engine::Weak<engine::Node> w_open;

protected:
    void dispose();
    void replaceObj(const std::string& src, const std::string& dst, engine::Node* renameObject);
    // The closed window (class name less "_input_box") becomes "<name>_close"
    // and the opened view takes the window's name.
    void replaceWinObj();
    // Writes the state of this box's own row (class name less every "w_").
    void setState(const std::string& state);

    engine::Weak<ItemController> itemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<engine::Node> Screen;
    engine::Weak<ScreenController> screenController;

private:
    void InitByName(const engine::Value& stat);
};
