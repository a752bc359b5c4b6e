/*
 * Hands the room's component classes to the engine's type registry, each under a string name. The
 * work is one flat run of register_type calls, with no condition, no result and no state kept
 * here. Each string repeats its class name letter for letter, odd spellings and capitals included.
 * The compiler does not compare the two, so a renamed class keeps its old string until that is
 * changed as well. A new type needs its header among the includes and a line of its own in the
 * function.
 */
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
#include "room/codeboxes/f_lightup_obj.h"
#include "room/codeboxes/w_b_desk_input_box.h"
#include "room/codeboxes/w_d_fish_object_input_box.h"
#include "room/codeboxes/w_e_keycase_input_box.h"
#include "room/codeboxes/w_e_table_receipts_input_box.h"
#include "room/codeboxes/w_e_wall_strage_input_box.h"
#include "room/codeboxes/w_e_wine_cellar_input_box.h"
#include "room/codeboxes/w_f_swich_input_box.h"
#include "room/codeboxes/w_f_wall_switch_input_box.h"
#include "room/codeboxes/w_g_reheater_input_box.h"
#include "room/codeentry/input_box.h"
#include "room/codeentry/input_box_fish.h"
#include "room/codeentry/input_box_keycase.h"
#include "room/codeentry/input_box_reheater.h"
#include "room/codeboxes/a_window_atari.h"
#include "room/codeboxes/a_window_input_box.h"
#include "room/codeboxes/w_b_wood_box_input_box.h"
#include "room/codeboxes/w_d_entrance_input_box.h"
#include "room/codeboxes/w_d_shell_input_box.h"
#include "room/gimmicks/makerRotate.h"
#include "room/gimmicks/w_b_floor.h"
#include "room/gimmicks/w_b_island.h"
#include "room/gimmicks/w_c_in_sea_1.h"
#include "room/gimmicks/w_c_sea.h"
#include "room/gimmicks/w_c_seat.h"
#include "room/gimmicks/w_c_table.h"
#include "room/gimmicks/w_d_fish_object.h"
#include "room/gimmicks/w_d_fish_object_screw.h"
#include "room/gimmicks/w_d_water_tank.h"
#include "room/gimmicks/w_e_tv_stand.h"
#include "room/gimmicks/w_e_tv_stand_open.h"
#include "room/gimmicks/w_f_wall_object_spotlight.h"
#include "room/gimmicks/w_g_bathtub.h"
#include "room/gimmicks/w_g_window.h"
#include "room/gimmicks/water_tank_animation.h"
#include "room/items/item_airplane_key.h"
#include "room/items/item_blind_key.h"
#include "room/items/item_blue_key.h"
#include "room/items/item_bottle.h"
#include "room/items/item_cloth.h"
#include "room/items/item_cork.h"
#include "room/items/item_fish_bait.h"
#include "room/items/item_fishbone_parts.h"
#include "room/items/item_fishbone_parts_obj.h"
#include "room/items/item_goggles.h"
#include "room/items/item_green_key.h"
#include "room/items/item_iron_plate.h"
#include "room/items/item_iron_plate2.h"
#include "room/items/item_keycase.h"
#include "room/items/item_letter.h"
#include "room/items/item_matna_key.h"
#include "room/items/item_note_pc.h"
#include "room/items/item_red_key.h"
#include "room/items/item_reheater_memo.h"
#include "room/items/item_scale_parts_1.h"
#include "room/items/item_scale_parts_2.h"
#include "room/items/item_screwdriver.h"
#include "room/items/item_sungrass.h"
#include "room/items/item_sungrass_case.h"
#include "room/items/item_sungrass_open.h"
#include "room/items/item_telescope.h"
#include "room/items/item_wood_box.h"
#include "room/pickups/a_airplane_toys_atari.h"
#include "room/pickups/a_parasol_box_atari.h"
#include "room/pickups/b_desk_atari.h"
#include "room/pickups/c_bag_atari.h"
#include "room/pickups/c_body_2_atari.h"
#include "room/pickups/c_body_atari.h"
#include "room/pickups/c_case_atari.h"
#include "room/pickups/c_fish_born_box1_atari.h"
#include "room/pickups/c_in_sea_1_atari.h"
#include "room/pickups/c_table_atari.h"
#include "room/pickups/d_entrance_input_box_atari.h"
#include "room/pickups/d_shell_input_box_atari.h"
#include "room/pickups/d_store_atari.h"
#include "room/pickups/g_reheater_atari.h"
#include "room/pickups/get_item_blind_key.h"
#include "room/pickups/get_item_bottle.h"
#include "room/pickups/get_item_cloth.h"
#include "room/pickups/get_item_cork.h"
#include "room/pickups/get_item_fish_bait.h"
#include "room/pickups/get_item_goggles.h"
#include "room/pickups/get_item_note_pc.h"
#include "room/pickups/get_item_scale_parts_2.h"
#include "room/pickups/get_item_screwdriver.h"
#include "room/pickups/get_item_sungrass_case.h"
#include "room/pickups/get_item_telescope.h"
#include "room/pickups/get_item_wood_box.h"

// Call this before anything looks up one of these names in the registry. The blocks follow the
// kinds of component, not the alphabet. No name occurs twice, and a new line should keep it so,
// since two types under one name could not be told apart by it.
void register_room_types() {
    using engine::register_type;

    // The shared bases come first. get_item_common is registered under its own name besides being
    // the base of get_item_scale_parts_2 below; standalone_pickup, the other pickup base, has no
    // line here.
    register_type<item_common>("item_common");
    register_type<w_input_box_common>("w_input_box_common");
    register_type<w_item_use_common>("w_item_use_common");
    register_type<get_item_common>("get_item_common");

    // The string follows the class and not the header: InputBoxFish, though the header is called
    // input_box_fish.
    register_type<InputBox>("InputBox");
    register_type<InputBoxFish>("InputBoxFish");
    register_type<InputBoxKeycase>("InputBoxKeycase");
    register_type<InputBoxReheater>("InputBoxReheater");

    // The capital W belongs to the class name, though its header is spelled with a small w. The
    // other names in this block start with a small letter, so this string is easy to get wrong.
    register_type<W_a_parasol_box_inputbox>("W_a_parasol_box_inputbox");
    register_type<a_airplane_toys_input_box>("a_airplane_toys_input_box");
    register_type<w_c_bag_input_box>("w_c_bag_input_box");
    register_type<w_c_case_input_box>("w_c_case_input_box");
    register_type<w_c_fish_born_input_box>("w_c_fish_born_input_box");
    register_type<w_c_note_pc_input_box>("w_c_note_pc_input_box");
    register_type<w_c_sun_grass_input_box>("w_c_sun_grass_input_box");

    register_type<w_b_desk_input_box>("w_b_desk_input_box");
    register_type<w_d_fish_object_input_box>("w_d_fish_object_input_box");
    register_type<w_e_keycase_input_box>("w_e_keycase_input_box");
    register_type<w_e_table_receipts_input_box>("w_e_table_receipts_input_box");
    // strage here and swich two lines down are the spellings of the classes themselves. Changing
    // only the string would register the type under a name that differs from its class.
    register_type<w_e_wall_strage_input_box>("w_e_wall_strage_input_box");
    register_type<w_e_wine_cellar_input_box>("w_e_wine_cellar_input_box");
    register_type<w_f_swich_input_box>("w_f_swich_input_box");
    register_type<w_f_wall_switch_input_box>("w_f_wall_switch_input_box");
    register_type<w_g_reheater_input_box>("w_g_reheater_input_box");
    // Its header lies in the same folder as the code boxes, though the name lacks their ending
    // input_box.
    register_type<f_lightup_obj>("f_lightup_obj");

    // The one pickup of this block built on get_item_common, which gives it an optional task.
    register_type<get_item_scale_parts_2>("get_item_scale_parts_2");
    // From here to the end of the block the eleven pickups derive from standalone_pickup. They
    // bring in its injected controllers and the DeleteObjects property through inherit in their
    // own bind. Four of them, the bottle, the cork, the goggles and the screwdriver, also add a
    // copy drawn on a wall.
    register_type<get_item_blind_key>("get_item_blind_key");
    register_type<get_item_bottle>("get_item_bottle");
    register_type<get_item_cloth>("get_item_cloth");
    register_type<get_item_cork>("get_item_cork");
    register_type<get_item_fish_bait>("get_item_fish_bait");
    register_type<get_item_goggles>("get_item_goggles");
    register_type<get_item_note_pc>("get_item_note_pc");
    register_type<get_item_screwdriver>("get_item_screwdriver");
    register_type<get_item_sungrass_case>("get_item_sungrass_case");
    register_type<get_item_telescope>("get_item_telescope");
    register_type<get_item_wood_box>("get_item_wood_box");

    // The hit areas. A name ending in _atari and the similar one with w_ in front are different
    // types: d_shell_input_box_atari in this block and w_d_shell_input_box in the next are two
    // classes with two lines.
    register_type<a_airplane_toys_atari>("a_airplane_toys_atari");
    register_type<a_parasol_box_atari>("a_parasol_box_atari");
    register_type<b_desk_atari>("b_desk_atari");
    register_type<c_bag_atari>("c_bag_atari");
    register_type<c_case_atari>("c_case_atari");
    register_type<d_entrance_input_box_atari>("d_entrance_input_box_atari");
    // On a tap this area pushes w_d_shell_input_box, a window name that is also the name of a type
    // registered below. The two are separate literals, so a change to one does not reach the
    // other.
    register_type<d_shell_input_box_atari>("d_shell_input_box_atari");
    register_type<c_body_2_atari>("c_body_2_atari");
    register_type<c_body_atari>("c_body_atari");
    register_type<c_fish_born_box1_atari>("c_fish_born_box1_atari");
    register_type<c_in_sea_1_atari>("c_in_sea_1_atari");
    register_type<c_table_atari>("c_table_atari");
    // This type binds CheckInterAd by name and the next one binds onClick, so for these two a
    // method's name is a string as well, and renaming the method leaves that string behind.
    register_type<d_store_atari>("d_store_atari");
    register_type<g_reheater_atari>("g_reheater_atari");

    // Further code boxes, together with a_window_atari, whose header lies with them and not with
    // the other hit areas.
    register_type<w_b_wood_box_input_box>("w_b_wood_box_input_box");
    register_type<w_d_entrance_input_box>("w_d_entrance_input_box");
    register_type<w_d_shell_input_box>("w_d_shell_input_box");
    register_type<a_window_atari>("a_window_atari");
    register_type<a_window_input_box>("a_window_input_box");

    // Names that begin alike are still separate types here: w_e_tv_stand does not cover
    // w_e_tv_stand_open, nor w_d_fish_object its longer neighbour w_d_fish_object_screw.
    register_type<w_b_floor>("w_b_floor");
    register_type<w_b_island>("w_b_island");
    register_type<w_c_seat>("w_c_seat");
    register_type<w_d_fish_object_screw>("w_d_fish_object_screw");
    register_type<w_e_tv_stand>("w_e_tv_stand");
    register_type<w_g_window>("w_g_window");
    register_type<w_c_table>("w_c_table");
    register_type<w_d_fish_object>("w_d_fish_object");
    register_type<w_d_water_tank>("w_d_water_tank");
    // w_g_bathtub is also the window name g_reheater_atari pushes, and the source name in its
    // swap. The swap's target, w_g_bathtub_fill, has no type of its own in this list.
    register_type<w_g_bathtub>("w_g_bathtub");
    register_type<w_c_in_sea_1>("w_c_in_sea_1");
    register_type<w_c_sea>("w_c_sea");
    register_type<w_e_tv_stand_open>("w_e_tv_stand_open");
    register_type<w_f_wall_object_spotlight>("w_f_wall_object_spotlight");
    // This name and the next lack the w_ in front; makerRotate also mixes its case, and the string
    // has to do the same.
    register_type<water_tank_animation>("water_tank_animation");
    register_type<makerRotate>("makerRotate");

    // An item and its pickup are two classes with two lines: item_blind_key here,
    // get_item_blind_key above. Not each item has such a partner; the blue, green and red keys
    // have no get_item_ type in this list.
    register_type<item_airplane_key>("item_airplane_key");
    register_type<item_blind_key>("item_blind_key");
    register_type<item_fish_bait>("item_fish_bait");
    register_type<item_fishbone_parts>("item_fishbone_parts");
    register_type<item_iron_plate>("item_iron_plate");
    register_type<item_iron_plate2>("item_iron_plate2");
    register_type<item_keycase>("item_keycase");
    register_type<item_matna_key>("item_matna_key");
    register_type<item_reheater_memo>("item_reheater_memo");
    register_type<item_scale_parts_1>("item_scale_parts_1");
    register_type<item_scale_parts_2>("item_scale_parts_2");
    register_type<item_screwdriver>("item_screwdriver");
    register_type<item_telescope>("item_telescope");
    register_type<item_blue_key>("item_blue_key");
    register_type<item_green_key>("item_green_key");
    register_type<item_red_key>("item_red_key");
    register_type<item_bottle>("item_bottle");
    register_type<item_cloth>("item_cloth");
    register_type<item_cork>("item_cork");
    register_type<item_goggles>("item_goggles");
    register_type<item_letter>("item_letter");
    register_type<item_note_pc>("item_note_pc");
    register_type<item_sungrass_case>("item_sungrass_case");
    register_type<item_wood_box>("item_wood_box");
    // item_sungrass, item_sungrass_open and item_sungrass_case are three types, not three states
    // of one, so each needs its line.
    register_type<item_sungrass>("item_sungrass");
    register_type<item_sungrass_open>("item_sungrass_open");
    // Registered apart from item_fishbone_parts above; the ending _obj is part of the class name.
    register_type<item_fishbone_parts_obj>("item_fishbone_parts_obj");
}
