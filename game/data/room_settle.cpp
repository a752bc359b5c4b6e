/*
 * Completes half-finished actions by walking the rule table once over a snapshot of the object
 * states. Writes go through QueryManager::UpdObjectData, so they also close solution steps and can
 * report milestones. Each write is copied into the snapshot, which lets later rules build on
 * earlier ones.
 */
#include "game/data/room_settle.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "game/data/query_manager.h"

namespace {

const char* const AV = "AVAILABLE";
const char* const USED = "USED";
const char* const OPEN = "OPEN";

bool one_of(const std::string& state, const std::vector<const char*>& states) {
    return std::any_of(states.begin(), states.end(), [&](const char* s) { return state == s; });
}

}  // namespace

// Order matters, since a rule sees the writes of those above it but not of those below. With
// item_sungrass AVAILABLE, c_sun_grass_input_box becomes USED, and the later rule on that box then
// spends item_sungrass_case and hands out item_sungrass_open. A `done` list holds states beyond
// the target, so an item already USED is not handed out again.
const std::vector<RoomSettle::Rule>& RoomSettle::Rules() {
    static const std::vector<Rule> rules = {
        // Items spent on a gimmick: the gimmick's change.
        {{{"item_cloth", {USED}}}, {{"b_floor", "clean", {}}}},
        {{{"item_goggles", {USED}}}, {{"c_sea", "in_sea_2", {}}}},
        {{{"item_fish_bait", {USED}}}, {{"d_water_tank", "feed_2", {}}}},
        {{{"item_telescope", {USED}}}, {{"b_island", "palm_1", {}}}},
        {{{"item_screwdriver", {USED}}}, {{"d_fish_object_screw", "detach", {}}}},
        {{{"item_fishbone_parts", {USED}}}, {{"c_table", "box2", {"box2_open"}}}},
        {{{"item_blind_key", {USED}}}, {{"g_window", "g_blind_2", {}}}},
        {{{"item_matna_key", {USED}}}, {{"e_tv_stand", "unlock", {}}}},
        {{{"item_scale_parts_1", {USED}}},
         {{"item_scale_parts_2", USED, {}}, {"d_fish_object", "d_fish_object_2", {}}}},
        {{{"item_red_key", {USED}}, {"item_green_key", {USED}}, {"item_blue_key", {USED}}},
         {{"a_window_input_box", OPEN, {}}}},
        // Combinations and pickups that spend what made them.
        {{{"item_letter", {AV, USED}}}, {{"item_bottle", USED, {}}, {"item_cork", USED, {}}}},
        {{{"item_letter", {USED}}}, {{"item_iron_plate", USED, {}}, {"item_iron_plate2", AV, {USED}}}},
        {{{"item_iron_plate", {USED}}}, {{"item_letter", USED, {}}, {"item_iron_plate2", AV, {USED}}}},
        {{{"item_wood_box", {USED}}}, {{"item_scale_parts_2", AV, {USED}}}},
        {{{"item_sungrass", {AV, USED}}}, {{"c_sun_grass_input_box", USED, {}}}},
        // Code boxes that spend an item or hand one out.
        {{{"c_bag_input_box", {OPEN}}}, {{"item_note_pc", USED, {}}}},
        {{{"c_sun_grass_input_box", {OPEN, USED}}},
         {{"item_sungrass_case", USED, {}}, {"item_sungrass_open", AV, {USED}}}},
        {{{"c_fish_born_input_box", {OPEN}}}, {{"c_table", "box2_open", {}}}},
        {{{"g_reheater_input_box", {OPEN}}}, {{"item_reheater_memo", USED, {}}}},
        {{{"e_wine_cellar_input_box", {OPEN}}}, {{"item_iron_plate2", USED, {}}}},
        {{{"item_keycase", {USED}}}, {{"item_airplane_key", AV, {USED}}}},
    };
    return rules;
}

int RoomSettle::Settle(QueryManager& query) {
    // Settling runs inside the restoring scene's start, one action: its
    // writes are kept together.
    std::map<std::string, std::string> states = query.GetObjectStates();
    // A key without a row reads as empty; no rule lists an empty state, so such a condition fails.
    auto state_of = [&](const char* key) {
        auto it = states.find(key);
        return it == states.end() ? std::string() : it->second;
    };
    int written = 0;
    for (const Rule& rule : Rules()) {
        std::string cause;
        // Also collects the text for the log. all_of stops at the first condition that fails, but
        // then the text is dropped; when it is used, it names every condition.
        bool holds = std::all_of(rule.when.begin(), rule.when.end(), [&](const Condition& c) {
            std::string state = state_of(c.key);
            cause += (cause.empty() ? "" : ", ") + std::string(c.key) + " is " + state;
            return one_of(state, c.states);
        });
        if (!holds) continue;
        for (const Completion& c : rule.then) {
            std::string state = state_of(c.key);
            // Three cases need no write: the object has no row, it is already at the target, or it
            // has moved past it. For item_wood_box USED, item_scale_parts_2 stays as it is when
            // AVAILABLE or USED; another stored state becomes AVAILABLE.
            if (state.empty() || state == c.value || one_of(state, c.done)) continue;
            engine::log_warning("the stored room was left in the middle of an action (" + cause + "): " + c.key +
                                " goes from " + state + " to " + c.value);
            query.UpdObjectData(c.key, c.value);
            // Without this, later rules would judge by the state before the write.
            states[c.key] = c.value;
            ++written;
        }
    }
    return written;
}
