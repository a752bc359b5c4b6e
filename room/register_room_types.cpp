#include "room/register_room_types.h"

#include "engine/reflect/type_registry.h"
#include "room/bases/get_item_common.h"
#include "room/bases/item_common.h"
#include "room/bases/w_input_box_common.h"
#include "room/bases/w_item_use_common.h"
#include "room/codeboxes/a_airplane_toys_input_box.h"
#include "room/codeboxes/w_a_parasol_box_inputbox.h"
#include "room/codeboxes/w_c_bag_input_box.h"
#include "room/codeboxes/w_c_case_input_box.h"
#include "room/codeboxes/w_c_fish_born_input_box.h"
#include "room/codeboxes/w_c_note_pc_input_box.h"
#include "room/codeboxes/w_c_sun_grass_input_box.h"
#include "room/codeentry/input_box.h"
#include "room/codeentry/input_box_fish.h"
#include "room/codeentry/input_box_keycase.h"
#include "room/codeentry/input_box_reheater.h"

void register_room_types() {
    using engine::register_type;

    register_type<item_common>("item_common");
    register_type<w_input_box_common>("w_input_box_common");
    register_type<w_item_use_common>("w_item_use_common");
    register_type<get_item_common>("get_item_common");

    register_type<InputBox>("InputBox");
    register_type<InputBoxFish>("InputBoxFish");
    register_type<InputBoxKeycase>("InputBoxKeycase");
    register_type<InputBoxReheater>("InputBoxReheater");

    register_type<W_a_parasol_box_inputbox>("W_a_parasol_box_inputbox");
    register_type<a_airplane_toys_input_box>("a_airplane_toys_input_box");
    register_type<w_c_bag_input_box>("w_c_bag_input_box");
    register_type<w_c_case_input_box>("w_c_case_input_box");
    register_type<w_c_fish_born_input_box>("w_c_fish_born_input_box");
    register_type<w_c_note_pc_input_box>("w_c_note_pc_input_box");
    register_type<w_c_sun_grass_input_box>("w_c_sun_grass_input_box");
}
