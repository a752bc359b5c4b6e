/*
 * Runs the play scene's reads and writes as SQL on the two tables, with callers' keys and values
 * bound as parameters. The two reads that return whole rows settle the stored room first, and
 * settling itself goes through GetObjectStates and UpdObjectData here. UpdObjectData stores a
 * state, closes a step and, after the commit, reports a milestone. The hint methods work from the
 * states and flags these writes leave behind.
 */
#include "game/data/query_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "game/data/room_settle.h"
#include "game/promo/utilitie.h"

namespace {

// The search resumes behind the inserted text, so a replacement is not matched again: four double
// quotes in a row become two, not one. `from` must not be empty, as an empty match would be found
// at every step.
void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

engine::Database& QueryManager::db() {
    // The manager is held weakly, so it is tested on each use; without one, callers get a
    // DatabaseError like any other database failure.
    if (!dbManager) throw engine::DatabaseError("QueryManager: dbManager is not set");
    return dbManager->connection();
}

// The seeding splits at every comma, so a stored trigger carries "@" in a comma's place: a@""b""
// comes back as a,"b". A literal "@" therefore cannot be kept in trigger_data.
std::string QueryManager::UnescapeTrigger(std::string stored) {
    replace_all(stored, "@", ",");
    replace_all(stored, "\"\"", "\"");
    return stored;
}

void QueryManager::settleOnce() {
    // The flag is set before settling begins, so a read made from inside Settle would not start it
    // again, and a Settle that throws is not repeated by this component.
    if (std::exchange(settled_, true)) return;
    RoomSettle::Settle(*this);
}

std::vector<ObjectDataSource> QueryManager::GetObjectWithSection(const std::string& section) {
    settleOnce();
    auto rows = db().query<ObjectDataSource>("SELECT * FROM ObjectDataSource WHERE section_data = ? ORDER BY id", section);
    for (auto& row : rows) row.trigger_data = UnescapeTrigger(std::move(row.trigger_data));
    return rows;
}

std::vector<ObjectDataSource> QueryManager::GetObjectWithNone() {
    settleOnce();
    return db().query<ObjectDataSource>("SELECT * FROM ObjectDataSource ORDER BY id");
}

std::string QueryManager::GetObjectData(const std::string& key) {
    // Names need not be unique; the lowest id answers, the same row GetObjectStates keeps.
    auto rows = db().query<ObjectDataSource>("SELECT stat FROM ObjectDataSource WHERE name = ? ORDER BY id LIMIT 1", key);
    if (rows.empty()) {
        engine::log_warning("QueryManager/GetObjectData: （例外・通常）該当するデータがありません。name = " + key);
        return {};
    }
    return rows.front().stat;
}

std::map<std::string, std::string> QueryManager::GetObjectStates() {
    std::map<std::string, std::string> states;
    // emplace leaves an existing key alone, so with rows in id order the lowest id wins: of ids 3
    // and 8 with one name, the state of 3 stays.
    for (auto& row : db().query<ObjectDataSource>("SELECT name, stat FROM ObjectDataSource ORDER BY id"))
        states.emplace(row.name, row.stat);
    return states;
}

// The step is chosen by object and id alone, without comparing `value` to clear_stat. If steps 4
// and 9 of one object are open, the first write closes 4 and the next closes 9; with none open,
// only the state changes.
void QueryManager::UpdObjectData(const std::string& key, const std::string& value) {
    engine::Database& database = db();
    {
        // A state and the step it solves are written together or not at all.
        engine::Transaction transaction(database);

        engine::Statement upd1 = database.prepare("UPDATE ObjectDataSource SET stat = ? WHERE name = ?");
        upd1.bind(value, key);
        engine::log_lazy([&] { return "**** UPD1 **** = " + upd1.expanded_sql() + "  value == " + value; });
        upd1.run();

        engine::Statement select2 = database.prepare(
            "SELECT id FROM ProgressDataSource WHERE object_name = ? AND isclear = 9 ORDER BY id ASC");
        select2.bind(key);
        engine::log_lazy([&] { return "**** SELECT2 **** = " + select2.expanded_sql(); });
        auto open_steps = engine::Database::fetch_all<ProgressDataSource>(select2);

        if (!open_steps.empty()) {
            engine::Statement upd3 =
                database.prepare("UPDATE ProgressDataSource SET isclear = 1 WHERE object_name = ? AND id = ?");
            upd3.bind(key, open_steps.front().id);
            engine::log_lazy([&] { return "**** UPD3 **** = " + upd3.expanded_sql(); });
            upd3.run();
        }
        transaction.commit();
    }
    // Reported only after the commit, so a write that failed sends no milestone. Writes made by
    // RoomSettle pass here too: settling a_window_input_box to OPEN reports Vila_OPEN.
    if (auto milestone = MilestoneOf(key, value)) Utilitie::FireLog(*milestone);
}

// A step counts as unsolved when it is open and its object is not yet in clear_stat; an open step
// whose object already holds that state is passed over. Objects without a step join to NULL, which
// the comparisons reject.
int QueryManager::GetNoClearHintno() {
    auto rows = db().query<ProgressDataSource>(
        "SELECT ProgressDataSource.id,ProgressDataSource.object_name,ProgressDataSource.clear_stat,"
        "ProgressDataSource.hint_no FROM ObjectDataSource LEFT JOIN ProgressDataSource ON ObjectDataSource.name = "
        "ProgressDataSource.object_name where ProgressDataSource.clear_stat != ObjectDataSource.stat AND "
        "ProgressDataSource.isclear == 9 order by ProgressDataSource.id asc limit 1");
    return rows.empty() ? 0 : rows.front().hint_no;
}

int QueryManager::GetProgressHint(int hintno) {
    auto rows = db().query<ProgressDataSource>(
        "SELECT is_hint FROM ProgressDataSource WHERE hint_no = ? ORDER BY id LIMIT 1", hintno);
    // An unknown number gives the same 9 as a hint not yet unlocked, so callers cannot tell the
    // two apart.
    return rows.empty() ? 9 : rows.front().is_hint;
}

void QueryManager::UpdProgressHint(int hintno) {
    engine::Database& database = db();
    engine::Transaction transaction(database);
    engine::Statement upd = database.prepare("UPDATE ProgressDataSource SET is_hint = 1 WHERE hint_no = ?");
    upd.bind(hintno);
    engine::log_lazy([&] { return "UpdProgressHint query === " + upd.expanded_sql(); });
    upd.run();
    transaction.commit();
}

const std::vector<QueryManager::Milestone>& QueryManager::Milestones() {
    static const std::vector<Milestone> table = {
        {"d_entrance_input_box", "OPEN", "Restaurant_OPEN"},
        {"item_red_key", "AVAILABLE", "RedKey_AVAILABLE"},
        {"item_green_key", "AVAILABLE", "GreenKey_AVAILABLE"},
        {"item_sungrass_case", "AVAILABLE", "SungrassCase_AVAILABLE"},
        {"a_airplane_toys_input_box", "OPEN", "AirplaneToys_OPEN"},
        {"b_desk_input_box", "OPEN", "YashiBox_OPEN"},
        {"b_wood_box_input_box", "OPEN", "WoodBox_OPEN"},
        {"d_fish_object_input_box", "OPEN", "FishObject_OPEN"},
        {"item_fishbone_parts", "AVAILABLE", "Denchi_AVAILABLE"},
        {"item_blue_key", "AVAILABLE", "BlueKey_AVAILABLE"},
        {"a_window_input_box", "OPEN", "Vila_OPEN"},
        {"f_swich_input_box", "OPEN", "Swich_OPEN"},
        {"f_wall_switch_input_box", "OPEN", "WallSwich_OPEN"},
        {"g_reheater_input_box", "OPEN", "Reheater_OPEN"},
        {"e_wine_cellar_input_box", "OPEN", "Wine_OPEN"},
        {"item_airplane_key", "AVAILABLE", "Airkey_AVAILABLE"},
    };
    return table;
}

// Both key and state must match exactly: item_red_key with AVAILABLE gives RedKey_AVAILABLE, while
// item_red_key with USED gives none.
std::optional<std::string> QueryManager::MilestoneOf(const std::string& key, const std::string& value) {
    for (const Milestone& m : Milestones())
        if (key == m.key && value == m.state) return std::string(m.name);
    return std::nullopt;
}

void QueryManager::bind(engine::ClassBinder<QueryManager>& b) { b.field("dbManager", &QueryManager::dbManager); }
