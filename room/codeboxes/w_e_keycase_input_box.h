#pragma once
#include <string>

#include "room/bases/w_input_box_common.h"

// The key case's three sliders. Its window is opened from the key case's own
// close-up; solved while the key case is the selected item, it uses the key
// case up and hands out the airplane key. Solved with another item selected,
// or none, it only records that it is open, and a new correct entry with the
// key case selected hands the key out then.
class w_e_keycase_input_box : public w_input_box_common {
public:
    static void bind(engine::ClassBinder<w_e_keycase_input_box>& b);

    void setConditions() override;
    void InitTask(const std::string& stat) override;
    void _Inputbox_setup_complete() override;
    void _Inputbox_success() override;

private:
    bool keyCaseSelected() const;
};
