#include "game/flow/boot_controller.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/archive_manager.h"
#include "engine/io/file_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/message_screen.h"
#include "game/data/object_data_source.h"
#include "game/data/progress_data_source.h"
#include "game/data/room_database.h"
#include "game/flow/preference_keys.h"

void BootController::awake() {
    engine::Log::instance().set_dev(engine::Engine::current().options().dev);
    isSyokaiSaveFinish = false;
    maincontroller = MainController::Instance();
    std::optional<std::string> created = CheckDatabase(PreferenceKeys::CREATETABLE.read());
    // A database that cannot be used stopped the start: the boot stays idle.
    if (!created) return;
    if (*created == "YES") {
        isSyokaikidouString = "NO";
    } else if (*created == "NO") {
        isSyokaikidouString = "YES";
    } else {
        // Nothing writes another value; seeding again is the one way on.
        engine::log_warning("BootController/awake: （例外・通常）CREATETABLEの値が不正なため初回起動として扱います。値 = " +
                            *created);
        isSyokaikidouString = "YES";
    }
}

// The preference alone is not trusted: it can be lost or damaged while the
// room is intact, or say "YES" over a database that is gone. The database's
// own seeded mark decides; the answer is the flag the boot goes on with, or
// none when the start cannot go on. A file that another program holds, or
// that cannot be read, is neither damaged nor empty: it is left as it is.
std::optional<std::string> BootController::CheckDatabase(const std::string& created) {
    engine::SqliteManager* db = dbManager.get();
    if (!db) return created;
    RoomDatabase::Finding found = RoomDatabase::Inspect(*db);
    const std::string file = db->path().string();
    switch (found.state) {
        case RoomDatabase::State::Seeded:
            if (created != "YES") {
                engine::log_warning("BootController: （例外）CREATETABLEが「" + created +
                                    "」ですが、データベースは初期データ作成済みです。CREATETABLE = YES を書き戻します。");
                PreferenceKeys::CREATETABLE.write("YES");
                PreferenceKeys::Save();
            }
            return "YES";
        case RoomDatabase::State::Filled:
            return created;
        case RoomDatabase::State::Unseeded:
            if (created != "YES") return created;
            engine::log_warning("BootController: （例外）CREATETABLEがYESですが、データベースが不完全です（" +
                                found.detail + "）。初期データを作成し直します。");
            if (engine::files::exists(db->path()) && !MoveDatabaseAside(*db, found.detail)) return std::nullopt;
            break;
        case RoomDatabase::State::Damaged:
            engine::log_error("BootController: （例外）データベースを読めません（" + found.detail +
                              "）。初期データを作成し直します。");
            if (!MoveDatabaseAside(*db, found.detail)) return std::nullopt;
            break;
        case RoomDatabase::State::Busy:
            CannotStart("the room's database " + file + " is in use by another program (" + found.detail +
                            "). Close that program, then start the game again; nothing was changed.",
                        "游戏无法启动：数据库正被另一个程序使用。请关闭该程序后再启动游戏。");
            return std::nullopt;
        case RoomDatabase::State::Unreadable:
            CannotStart("the room's database " + file + " cannot be read (" + found.detail + "). Make the folder " +
                            db->path().parent_path().string() + " readable and writable, or restore " + file +
                            " from a copy.",
                        "游戏无法启动：无法读取数据库。");
            return std::nullopt;
    }
    // Seeding afresh: the table set-up looks at the flag again.
    PreferenceKeys::CREATETABLE.remove();
    return "NO";
}

bool BootController::MoveDatabaseAside(engine::SqliteManager& db, const std::string& why) {
    if (auto aside = RoomDatabase::MoveAside(db)) {
        engine::log_warning("BootController: 壊れたデータベースを " + aside->string() + " に移しました。");
        return true;
    }
    const std::string file = db.path().string();
    CannotStart("the room's database " + file + " is damaged (" + why + ") and cannot be moved aside. Restore " +
                    file + " from a copy, or remove it to start the room afresh.",
                "游戏无法启动：数据库已损坏，且无法移走。");
    return false;
}

// Clears the progress flags before any seeding can set them. isSyokaiSaveFinish is not among them,
// as awake() has already cleared it.
void BootController::start() {
    isSavedatasource = false;
    isObjectdatasource = false;
    isProgressdatasource = false;
    isSavedatasourceFinish = false;
    isObjectdatasourceFinish = false;
    isProgressdatasourceFinish = false;
    if (isSyokaikidouString == "YES") TableSetup();
    else if (isSyokaikidouString == "NO") engine::Engine::current().scenes().load_scene("TitleScene");
}

void BootController::TableSetup() {
    // A "YES" here would end the boot without seeding or loading the title, which is why
    // CheckDatabase removes the key before it answers "NO".
    if (PreferenceKeys::CREATETABLE.read() == "YES") return;
    start_routine(WaitLoadResource());
}

// Polls for the archive: each run looks once, and if loading is not done it waits 0.1 s, starts a
// new run and ends. There is no limit on the number of tries.
engine::Routine BootController::WaitLoadResource() {
    if (MainController::isLoadResource) {
        engine::log("BootController/WaitLoadResource: （通常）アセットバンドル読み込み済み");
        Seeding();
        co_return;
    }
    engine::log("BootController/WaitLoadResource: （通常）アセットバンドル未読み込み");
    co_await engine::WaitForSeconds{0.1};
    start_routine(WaitLoadResource());
}

void BootController::Seeding() {
    if (MainController::myresources.empty()) {
        engine::log_error("BootController/Seeding: （例外）アセットバンドル「myresources」がないため初期データを作成できません。");
        CannotStart("the archive \"myresources\" cannot be opened (application folder " +
                    engine::Engine::current().paths().app_dir.string() + "). scripts/play builds the archives again.");
        return;
    }
    auto& archives = engine::Engine::current().archives();
    std::optional<std::string> objectText = archives.read_text(MainController::myresources, "OBJECTDATA");
    std::optional<std::string> progressText = archives.read_text(MainController::myresources, "PROGRESS");
    if (!objectText || !progressText) {
        engine::log_error(std::string("BootController/Seeding: （例外）初期データ「") +
                          (objectText ? "PROGRESS" : "OBJECTDATA") + "」がないため初期データを作成できません。");
        CannotStart(std::string("the room's data \"") + (objectText ? "PROGRESS" : "OBJECTDATA") +
                    "\" is missing from the archive \"myresources\". scripts/play builds the archives again.");
        return;
    }
    if (!dbManager || !httpcsvloader) {
        engine::log_error("BootController/Seeding: （例外）dbManagerまたはhttpcsvloaderが設定されていません。");
        CannotStart("the boot scene has no database or loader.");
        return;
    }
    try {
        engine::Database& db = dbManager->connection();
        seeding_.emplace(db, engine::Transaction::Scope::Own);
        // Leftovers of an earlier run go with the old tables.
        db.drop_table<ObjectDataSource>();
        db.create_table<ObjectDataSource>();
        engine::log("ObjectDataSource Table 作成");
        db.drop_table<ProgressDataSource>();
        db.create_table<ProgressDataSource>();
        engine::log("ProgressDataSource Table 作成");

        progressText_ = std::move(*progressText);
        objectToken_ = httpcsvloader->ObjectCompleteInsertHandler.connect([this] { OnObjectInserted(); });
        httpcsvloader->ViewCSV(*objectText, "ObjectDataSource");
        if (!isSyokaiSaveFinish) throw engine::DatabaseError("the loader did not report both tables");
    } catch (const std::exception& e) {
        engine::log_error(std::string("BootController/Seeding: （例外）初期データを作成できませんでした。") + e.what());
        AbandonSeeding();
        CannotStart(std::string("the room's database cannot be written (") + e.what() + "). Make the folder " +
                        dbManager->path().parent_path().string() + " writable.",
                    "游戏无法启动：无法写入数据库。");
    }
}

void BootController::OnObjectInserted() {
    // The exchange empties the member before disconnecting, so AbandonSeeding cannot disconnect
    // the same token a second time if the next load fails.
    httpcsvloader->ObjectCompleteInsertHandler.disconnect(*std::exchange(objectToken_, std::nullopt));
    isObjectdatasource = true;
    progressToken_ = httpcsvloader->ProgressCompleteInsertHandler.connect([this] { OnProgressInserted(); });
    httpcsvloader->ViewCSV(progressText_, "ProgressDataSource");
}

void BootController::OnProgressInserted() {
    httpcsvloader->ProgressCompleteInsertHandler.disconnect(*std::exchange(progressToken_, std::nullopt));
    isProgressdatasource = true;
    // The mark commits with the rows: a marked file is a whole room.
    RoomDatabase::MarkSeeded(dbManager->connection());
    // The commit must come before the preference is written; the other way round, a failed commit
    // would leave "YES" over a room that was rolled back.
    seeding_->commit();
    seeding_.reset();
    progressText_.clear();
    // Only a committed room counts as created: a run that ends before this
    // point seeds again on the next start.
    PreferenceKeys::CREATETABLE.write("YES");
    PreferenceKeys::MUTESETTING.write("OFF");
    PreferenceKeys::Save();
    engine::log("SyokaiSave");
    // Set last, as both Seeding() and update() take it to mean that the rows and the preferences
    // are written.
    isSyokaiSaveFinish = true;
}

// Can be called at any stage of a failed seeding. An error in the object rows leaves objectToken_
// connected, one in the progress rows leaves progressToken_. Dropping the uncommitted transaction
// undoes the table changes.
void BootController::AbandonSeeding() {
    if (httpcsvloader) {
        if (objectToken_) httpcsvloader->ObjectCompleteInsertHandler.disconnect(*objectToken_);
        if (progressToken_) httpcsvloader->ProgressCompleteInsertHandler.disconnect(*progressToken_);
    }
    objectToken_.reset();
    progressToken_.reset();
    seeding_.reset();
    progressText_.clear();
}

// Without the room's data there is no game: say so on the screen (a
// headless run ends with the same message) instead of leaving it black.
void BootController::CannotStart(const std::string& reason, const std::string& said) {
    // The player's words first, the detail after them.
    std::string message = said + "\nThe game cannot start: " + reason;
    engine::Engine& e = engine::Engine::current();
    engine::show_message_screen(e, message);
    e.report_fatal(message);
}

// Turns each handler's flag into a finished flag, and loads the title when both tables and the
// save are done. After a successful seeding all three hold in the same frame. If the seeding
// fails, isSyokaiSaveFinish stays false and the message remains on the screen.
void BootController::update() {
    if (isSyokaikidouString != "YES") return;
    if (isObjectdatasource) {
        isObjectdatasource = false;
        isObjectdatasourceFinish = true;
        engine::log("isObjectdatasource インサート終了");
    }
    if (isProgressdatasource) {
        isProgressdatasource = false;
        isProgressdatasourceFinish = true;
        engine::log("isProgressdatasource インサート終了");
    }
    if (isObjectdatasourceFinish && isProgressdatasourceFinish && isSyokaiSaveFinish) {
        // Cleared before the load so that another update() before the scene changes does not
        // request the title twice.
        isObjectdatasourceFinish = false;
        isProgressdatasourceFinish = false;
        isSyokaiSaveFinish = false;
        isSavedatasourceFinish = false;
        engine::Engine::current().scenes().load_scene("TitleScene");
    }
}

void BootController::bind(engine::ClassBinder<BootController>& b) {
    // After the default order, MainController's first frame included: the
    // archive is usually open when the boot first looks, so a first start
    // reaches the title without waiting for the 0.1 s re-check.
    b.order(1)
        .field("querymanager", &BootController::querymanager)
        .field("dbManager", &BootController::dbManager)
        .field("httpcsvloader", &BootController::httpcsvloader);
}
