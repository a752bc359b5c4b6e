#pragma once
#include <string>

#include "room/bases/w_input_box_common.h"

// The receipt table's four-fruit lock. Opened, the table window shows the
// open drawer with the receipt and the small key.
class w_e_table_receipts_input_box : public w_input_box_common {
public:
    static void bind(engine::ClassBinder<w_e_table_receipts_input_box>& b);

    void setConditions() override;
    void InitTask(const std::string& stat) override;
    void _Inputbox_setup_complete() override;
    void _Inputbox_success() override;
};
