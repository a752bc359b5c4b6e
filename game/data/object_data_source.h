#pragma once
#include <string>

#include "engine/data/table.h"

// One row of the object table: an interactive object of the room and its
// state word.
struct ObjectDataSource {
    int id = 0;
    std::string name_jp;
    std::string name;
    std::string stat;
    std::string section_data;
    std::string action_data;
    std::string trigger_data;

    static void table(engine::TableBinder<ObjectDataSource>& t) {
        t.name("ObjectDataSource")
            .primary_key("id", &ObjectDataSource::id)
            .column("name_jp", &ObjectDataSource::name_jp)
            .column("name", &ObjectDataSource::name)
            .column("stat", &ObjectDataSource::stat)
            .column("section_data", &ObjectDataSource::section_data)
            .column("action_data", &ObjectDataSource::action_data)
            .column("trigger_data", &ObjectDataSource::trigger_data);
    }
};
