/*
 * Cuts one section out of the scene's CSV and queues its rows as display lines. Make calls Init to
 * reload the file and empty the queues, asks FindSection for the row range, pushes one entry per
 * row to both queues and fires MakeCompleteHandler last, once they are filled.
 */
#include "game/ui/serif.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/resources.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr size_t kCommand = 0, kText = 6, kColor = 7, kSize = 9;

// A row too short for the column reads as blank, so callers need no length check; the static
// string keeps the returned reference valid.
const std::string& field(const std::vector<std::string>& row, size_t column) {
    static const std::string none;
    return column < row.size() ? row[column] : none;
}

bool begins_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

void Serif::bind(engine::ClassBinder<Serif>& b) { b.method("Init", &Serif::Init).method("Make", &Serif::Make); }

void Serif::Init() {
    dialogueLines.clear();
    nowposLines.clear();
    cntRow = 0;
    endrowPos = 0;
    std::string name = "CSV/" + engine::Engine::current().scenes().active_scene_name();
    auto text = engine::Resources::LoadText(name);
    if (!text) engine::log_warning("Serif/Init: （例外・通常）" + name + " がありません");
    res = text ? csvreader.ParseCSV(*text) : std::vector<std::vector<std::string>>{};
}

std::pair<int, int> Serif::FindSection(const std::string& str) const {
    int start = 0, end = 0;
    bool seen = false;
    for (int i = 0; i < static_cast<int>(res.size()); ++i) {
        const std::string& command = field(res[i], kCommand);
        if (begins_with(command, str)) {
            start = i;  // a later heading of the same name moves the start
            seen = true;
            continue;
        }
        if (!seen) continue;
        if (begins_with(command, "終了")) {
            end = i;
            break;
        }
        if (begins_with(command, "ステージクリア") || begins_with(command, "バッドエンド")) {
            // This closing row belongs to the section, while a 終了 row is left out: with the
            // heading at row 4 and the closing row at 9, the range is {4, 10} here and {4, 9}
            // above.
            end = i + 1;
            break;
        }
    }
    if (start == 0 && end == 0) engine::log("CSVに" + str + "が見つかりません");
    return {start, end};
}

void Serif::Make(const std::string& str) {
    Init();
    auto [start, end] = FindSection(str);
    endrowPos = end;
    for (int row = start; row < end; ++row) {
        const auto& r = res[row];
        // A blank cell keeps the last colour or size, which also carries over from an earlier
        // Make, since Init leaves both alone.
        if (!field(r, kColor).empty()) color = field(r, kColor);
        if (!field(r, kSize).empty()) size = field(r, kSize);
        const std::string& command = field(r, kCommand);
        if (begins_with(command, "wait")) dialogueLines.push_back(command);
        else if (begins_with(command, "ステージクリア")) dialogueLines.push_back("ステージクリア");
        else dialogueLines.push_back("<size=" + size + "><color=" + color + ">" + field(r, kText) + "</color></size>");
        nowposLines.push_back(row);
    }
    MakeCompleteHandler();
}
