#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/data/database.h"
#include "engine/data/sqlite_manager.h"
#include "engine/reflect/class_binder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "game/data/csv_reader.h"
#include "game/data/http_csv_loader.h"
#include "game/data/query_manager.h"
#include "game/flow/main_controller.h"

// The boot scene's behaviour. On a first start it creates and seeds the two
// game tables, then loads the title; on later starts it loads the title at
// once.
class BootController : public engine::Component {
public:
    engine::Weak<QueryManager> querymanager;
    engine::Weak<MainController> maincontroller;
    bool isSyokaiSaveFinish = false;
    engine::Weak<engine::SqliteManager> dbManager;
    std::string isSyokaikidouString;
    bool isSavedatasource = false;
    bool isObjectdatasource = false;
    bool isObjectdatasourceFinish = false;
    bool isProgressdatasource = false;
    bool isProgressdatasourceFinish = false;
    bool isSavedatasourceFinish = false;
    engine::Weak<HttpCsvLoader> httpcsvloader;
    CSVReader csvreader;
    std::vector<std::vector<std::string>> res;

    void awake() override;
    void start() override;
    void update() override;

    static void bind(engine::ClassBinder<BootController>& b);

private:
    std::optional<std::string> CheckDatabase(const std::string& created);
    bool MoveDatabaseAside(engine::SqliteManager& db, const std::string& why);
    // `reason`: the detail and what to do; `said`: the player's line, in the
    // game's language (by default: the installation is broken).
    void CannotStart(const std::string& reason, const std::string& said = "游戏无法启动，请重新安装或联系客服。");
    void TableSetup();
    engine::Routine WaitLoadResource();
    void Seeding();
    void OnObjectInserted();
    void OnProgressInserted();
    void AbandonSeeding();

    // The seeding runs in one transaction: tables half filled by a run that
    // ended early are undone, and the next start seeds again.
    std::optional<engine::Transaction> seeding_;
    std::string progressText_;
    std::optional<engine::Signal<>::Token> objectToken_;
    std::optional<engine::Signal<>::Token> progressToken_;
};
