/*
 * Names two wall F windows as dependences before the saved state goes to the carried-item restore.
 */
#include "room/items/item_reheater_memo.h"

void item_reheater_memo::bind(engine::ClassBinder<item_reheater_memo>& b) { b.inherit<item_common>(); }

void item_reheater_memo::InitTask(const std::string& stat) {
    AddDependence(WinType::F, "w_f_wall_switch_input_box");
    AddDependence(WinType::F, "w_f_wall_switch_input_box_open");
    restoreCarried(stat);
}
