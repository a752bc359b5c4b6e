#pragma once
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "game/data/csv_reader.h"

// Reads the dialogue script of the scene (the text resource "CSV/" + the
// scene's name) and turns one of its sections into styled lines, queued
// for a dialogue display to take.
class Serif : public engine::Component {
public:
    static void bind(engine::ClassBinder<Serif>& b);

    void Init();
    void Make(const std::string& str);

    std::deque<std::string> dialogueLines;
    std::deque<int> nowposLines;  // the row of each queued line
    std::vector<std::vector<std::string>> res;
    int cntRow = 0;
    int endrowPos = 0;
    CSVReader csvreader;
    std::string color;
    std::string size;
    engine::Signal<> MakeCompleteHandler;

private:
    // The rows [start, end) of the section that begins with `str`.
    std::pair<int, int> FindSection(const std::string& str) const;
};
