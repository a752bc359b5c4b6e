#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/data/database.h"
#include "engine/data/sqlite_manager.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "game/data/object_data_source.h"
#include "game/data/progress_data_source.h"

// The play scene's data service over the object and solution-step tables.
// It caches nothing: every operation runs its statements at once, so every
// read sees the last write. Database errors reach the caller.
class QueryManager : public engine::Component {
public:
    engine::Weak<engine::SqliteManager> dbManager;

    // The restores read the rows through these two; the first read of the
    // scene settles a stored room that no play reaches (RoomSettle).
    // Rows of one wall, trigger_data unescaped ("@" → ",", "\"\"" → "\"").
    std::vector<ObjectDataSource> GetObjectWithSection(const std::string& section);
    // Every row, trigger_data as stored.
    std::vector<ObjectDataSource> GetObjectWithNone();
    // The state of the first row named `key`; empty (and logged) when none.
    std::string GetObjectData(const std::string& key);
    // Every object's state by key (the first row of each name).
    std::map<std::string, std::string> GetObjectStates();
    // Writes the state and closes the object's first open solution step.
    void UpdObjectData(const std::string& key, const std::string& value);
    // The hint number of the first unsolved step; 0 when there is none.
    int GetNoClearHintno();
    // is_hint of the first step with that hint number; 9 when none has it.
    int GetProgressHint(int hintno);
    // Unlocks the hint on every step that shares the number.
    void UpdProgressHint(int hintno);

    struct Milestone {
        const char* key;
        const char* state;
        const char* name;
    };
    // The sixteen analytics milestones, in the order they are tested.
    static const std::vector<Milestone>& Milestones();
    static std::optional<std::string> MilestoneOf(const std::string& key, const std::string& value);

    static std::string UnescapeTrigger(std::string stored);

    static void bind(engine::ClassBinder<QueryManager>& b);

private:
    engine::Database& db();
    void settleOnce();
    bool settled_ = false;
};
