#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/data/sqlite_manager.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// Fills the object and solution-step tables from the seeding texts
// "OBJECTDATA" and "PROGRESS": one row a line after the header, fields split
// at every comma (no quoting), each field's outer double quotes removed.
class HttpCsvLoader : public engine::Component {
public:
    static inline const std::string SHEET_ID = "";
    static inline std::string SHEET_NAME = "STAGE1";

    engine::Weak<engine::SqliteManager> dbManager;
    std::vector<std::string> data = std::vector<std::string>(100);

    engine::Signal<const std::string&> CompleteHandler;
    engine::Signal<const std::string&> HintCompleteHandler;
    engine::Signal<> CompleteInsertHandler;
    engine::Signal<> ObjectCompleteInsertHandler;
    engine::Signal<> ProgressCompleteInsertHandler;

    // Inserts the rows of `text` into the table `sourcename`
    // ("ObjectDataSource" or "ProgressDataSource"), then raises that table's
    // insert-complete notification. Synchronous. Database errors reach the
    // caller.
    void ViewCSV(const std::string& text, const std::string& sourcename);

    // The lines of a text ending in CR, LF or CR LF; a final line break
    // starts no further line.
    static std::vector<std::string> SplitLines(const std::string& text);
    static std::vector<std::string> SplitFields(const std::string& line);
    // "\"\"" stays as it is; any other field loses its leading and trailing
    // runs of double quotes.
    static std::string CleanField(const std::string& field);

    static void bind(engine::ClassBinder<HttpCsvLoader>& b);
};
