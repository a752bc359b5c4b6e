#pragma once
#include <string>

#include "room/bases/w_input_box_common.h"

// The wine cellar's four-digit lock, read through the holes of the second
// iron plate: it takes entries only while that plate is carried, and
// consumes it when it opens.
class w_e_wine_cellar_input_box : public w_input_box_common {
public:
    static void bind(engine::ClassBinder<w_e_wine_cellar_input_box>& b);

    void setConditions() override;
    void InitTask(const std::string& stat) override;
    void _Inputbox_setup_complete() override;
    void _Inputbox_success() override;
};
