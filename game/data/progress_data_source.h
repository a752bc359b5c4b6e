#pragma once
#include <string>

#include "engine/data/table.h"

// One row of the solution-step table; id order is the solution order.
// is_hint and isclear are 9 for "not yet" and 1 for "yes".
struct ProgressDataSource {
    int id = 0;
    std::string object_name;
    std::string clear_stat;
    int is_hint = 0;
    int isclear = 0;
    int hint_no = 0;

    static void table(engine::TableBinder<ProgressDataSource>& t) {
        t.name("ProgressDataSource")
            .primary_key("id", &ProgressDataSource::id)
            .column("object_name", &ProgressDataSource::object_name)
            .column("clear_stat", &ProgressDataSource::clear_stat)
            .column("is_hint", &ProgressDataSource::is_hint)
            .column("isclear", &ProgressDataSource::isclear)
            .column("hint_no", &ProgressDataSource::hint_no);
    }
};
