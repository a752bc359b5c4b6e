/*
 * Checks that writes made inside one engine::guarded callback become a single commit when the
 * outermost callback ends, and that a throw or a refused commit drops them together. The fixture
 * counts rows through a second connection to learn what has been committed, and a commit observer
 * tells in how many steps. The last test looks below that: it puts a counting file layer under
 * SQLite before opening a database, then compares sync and open counts around a series of actions.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/guard.h"
#include "engine/data/database.h"
#include "tests/support/test_engine.h"

using engine::ActionScope;
using engine::Database;
using engine::Transaction;

namespace {

// Two connections on one file: `db` writes, `reader` sees only what is
// committed. Every commit of the process is counted.
class ActionTest : public ::testing::Test {
protected:
    // The table is made before the observer is set, so making it cannot add to commits and a test
    // starts from 0.
    void SetUp() override {
        db.execute("CREATE TABLE t (k TEXT, v TEXT)");
        Database::set_commit_observer([this] {
            ++commits;
            // The answer decides the commit: false refuses it. The counter has already gone up by
            // then, so a refused commit is counted too.
            return !refuse_next;
        });
    }
    // The observer is static and holds this fixture's address, so it has to be replaced before the
    // fixture is destroyed.
    void TearDown() override { Database::set_commit_observer({}); }

    // Inside an action t.commit() does not reach the file yet: the row waits for the end of the
    // outermost callback. Outside an action the same call commits at once.
    void write(const std::string& k, const std::string& v) {
        Transaction t(db);
        db.execute("INSERT INTO t VALUES (?, ?)", k, v);
        t.commit();
    }
    // A query without a value gives -1, so a failed read cannot pass for an empty table.
    int rows_seen() { return reader.query_value<int>("SELECT count(*) FROM t").value_or(-1); }

    // Declared first and so destroyed last: both connections close before their folder goes.
    testing_support::TempDir dir{"actions"};
    Database db{dir.path() / "a.db"};
    Database reader{dir.path() / "a.db"};
    int commits = 0;
    // Stays in force until the test clears it; a refusal does not reset it.
    bool refuse_next = false;
};

TEST_F(ActionTest, WritesOfOneCallbackCommitOnceAtItsEnd) {
    engine::guarded("tap", [&] {
        write("item_fish_bait", "USED");
        write("d_water_tank", "feed_2");
        EXPECT_EQ(rows_seen(), 0) << "nothing is visible before the action ends";
        EXPECT_EQ(commits, 0);
    });
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(rows_seen(), 2);

    // Outside an action each transaction is its own commit, as before.
    write("a", "1");
    // Two single writes take the count from 1 to 3.
    write("b", "2");
    EXPECT_EQ(commits, 3);
}

TEST_F(ActionTest, NestedCallbacksBelongToTheOutermostAction) {
    engine::guarded("frame hook", [&] {
        write("a", "1");
        // An inner callback that fails ends only itself.
        engine::guarded("signal", [&] {
            // This row was written before the inner throw and is still kept: the total of three
            // rows is a, b and c. What decides is how the outermost callback ends.
            write("b", "2");
            throw std::runtime_error("inner");
        });
        write("c", "3");
    });
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(rows_seen(), 3);
}

TEST_F(ActionTest, ACallbackThatThrowsKeepsNothing) {
    engine::guarded("tap", [&] {
        write("item_keycase", "USED");
        throw std::runtime_error("the airplane key cannot be handed out");
    });
    // guarded() catches the exception, so the test goes on here and can look at what was left
    // behind.
    EXPECT_EQ(rows_seen(), 0);
    EXPECT_EQ(commits, 0);
    // This variant takes a callable that makes the label instead of the label itself; a throw
    // undoes the writes in the same way.
    engine::guarded_lazy([] { return std::string("update"); }, [&] {
        write("item_keycase", "USED");
        throw std::runtime_error("again");
    });
    EXPECT_EQ(rows_seen(), 0);

    // A clean action after two failed ones shows that no half-open transaction stays on the
    // connection.
    engine::guarded("tap", [&] { write("x", "1"); });
    EXPECT_EQ(rows_seen(), 1);
}

TEST_F(ActionTest, ARefusedCommitUndoesTheWholeActionAndTheNextOneGoesOn) {
    refuse_next = true;
    engine::guarded("tap", [&] {
        write("item_keycase", "USED");
        write("item_airplane_key", "AVAILABLE");
    });
    EXPECT_EQ(rows_seen(), 0);
    // A connection sees its own uncommitted rows, so 0 here proves a rollback; the reader alone
    // could not tell that from a transaction still pending.
    EXPECT_EQ(db.query_value<int>("SELECT count(*) FROM t"), 0) << "the writer's own view is undone too";

    refuse_next = false;
    engine::guarded("tap", [&] { write("y", "1"); });
    EXPECT_EQ(rows_seen(), 1);
}

TEST_F(ActionTest, AnOwnTransactionCommitsByItselfAndTakesTheActionsLaterWrites) {
    // The optional lets the transaction be opened inside the callback and committed after it has
    // returned.
    std::optional<Transaction> seeding;
    engine::guarded("boot", [&] {
        seeding.emplace(db, Transaction::Scope::Own);
        db.execute("INSERT INTO t VALUES ('row', '1')");
        // Joins the transaction already open on db, so this row waits for seeding too, although
        // the action ends first.
        write("inside", "1");
    });
    EXPECT_EQ(commits, 0) << "the long transaction is still open";
    EXPECT_EQ(rows_seen(), 0);
    seeding->commit();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(rows_seen(), 2);
}

TEST_F(ActionTest, ATransactionThatOutlivesItsActionCommitsWithItsEnd) {
    std::optional<Transaction> loading;
    engine::guarded("start", [&] {
        write("first", "1");
        // Opened with the default scope and left open at the end of the callback. That holds back
        // the whole action, including "first", which was already committed by its own transaction.
        loading.emplace(db);
        db.execute("INSERT INTO t VALUES ('later', '1')");
    });
    EXPECT_EQ(commits, 0);
    // A later action on the same connection joins the open transaction as well, so its end commits
    // nothing. The three rows arrive together with loading->commit().
    engine::guarded("next frame", [&] { write("meanwhile", "1"); });
    EXPECT_EQ(commits, 0);
    loading->commit();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(rows_seen(), 3);
}

TEST_F(ActionTest, AConnectionClosedInsideAnActionKeepsWhatItWrote) {
    engine::guarded("restart", [&] {
        // Destroyed when the lambda returns, before the action itself ends, so the pending write
        // has to be committed while the connection closes.
        Database closing(dir.path() / "a.db");
        Transaction t(closing);
        closing.execute("INSERT INTO t VALUES ('dropped', '1')");
        t.commit();
    });
    EXPECT_EQ(rows_seen(), 1);
    EXPECT_FALSE(ActionScope::active());
}

TEST_F(ActionTest, CommitsAreLoggedAheadWithFullSync) {
    EXPECT_EQ(db.query_value<std::string>("PRAGMA journal_mode"), "wal");
    // In WAL mode the lower NORMAL level leaves out the sync at each commit, so a power cut could
    // lose the latest ones.
    EXPECT_EQ(db.query_value<int>("PRAGMA synchronous"), 2);  // FULL
}

// Stands in for the platform's file layer and counts what SQLite asks of it:
// the syncs and the files opened, by kind.
class CountingFiles {
public:
    // Starts from a copy of the default VFS and replaces its open function, so calls such as
    // delete or access still run the platform's code. Files opened through it get methods_, which
    // passes each call on to the real file.
    CountingFiles() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "counting";
        // SQLite allocates this many bytes per open file: room for a File and, straight behind it,
        // the platform's own file object.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &CountingFiles::open;
        methods_ = {};
        // Version 3 tells SQLite that the shared-memory and fetch methods are present; WAL needs
        // the former.
        methods_.iVersion = 3;
        methods_.xClose = [](sqlite3_file* f) {
            int rc = real(f)->pMethods->xClose(real(f));
            f->pMethods = nullptr;
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xRead(real(f), p, n, at);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xWrite(real(f), p, n, at);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); };
        methods_.xSync = [](sqlite3_file* f, int flags) {
            ++self(f)->syncs[static_cast<File*>(static_cast<void*>(f))->kind];
            return real(f)->pMethods->xSync(real(f), flags);
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); };
        methods_.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        methods_.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
        };
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return real(f)->pMethods->xFetch(real(f), at, n, out);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return real(f)->pMethods->xUnfetch(real(f), at, p);
        };
        // The 1 makes this the default, so a Database opened afterwards uses it without naming it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~CountingFiles() { sqlite3_vfs_unregister(&vfs_); }
    // A copy would be wrong: vfs_ points back to this object, and SQLite keeps the address of
    // vfs_.
    CountingFiles(const CountingFiles&) = delete;
    CountingFiles& operator=(const CountingFiles&) = delete;

    // Inside this class Database means a kind of file, not the engine's class. Kinds comes last
    // because it sizes the arrays.
    enum Kind { Database, RollbackJournal, Log, Other, Kinds };
    int syncs[Kinds] = {};
    int opened[Kinds] = {};
    int all_syncs() const { return syncs[Database] + syncs[RollbackJournal] + syncs[Log] + syncs[Other]; }

private:
    struct File {
        // Must stay the first member: SQLite passes a sqlite3_file pointer, which is cast back to
        // File.
        sqlite3_file header;
        CountingFiles* owner;
        Kind kind;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1); }
    static CountingFiles* self(sqlite3_file* f) { return reinterpret_cast<File*>(f)->owner; }
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* out_flags) {
        auto* counting = static_cast<CountingFiles*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        file->owner = counting;
        file->kind = flags & SQLITE_OPEN_MAIN_DB        ? Database
                     : flags & SQLITE_OPEN_MAIN_JOURNAL ? RollbackJournal
                     : flags & SQLITE_OPEN_WAL          ? Log
                                                        : Other;
        ++counting->opened[file->kind];
        f->pMethods = nullptr;
        // The real open gets base_, not the copy, whose pAppData and file size were changed for
        // the wrapper.
        int rc = counting->base_->xOpen(counting->base_, name, real(f), flags, out_flags);
        // SQLite closes a file whose pMethods is set, even after a failed open, so this follows
        // the real file and not rc.
        if (real(f)->pMethods) f->pMethods = &counting->methods_;
        return rc;
    }

    sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
    sqlite3_io_methods methods_;
};

// Each commit of a room action waits for the disk once, in the log, which
// is kept open from one commit to the next; the database file itself is not
// synced until the log is copied back into it.
TEST(DatabaseSyncTest, ACommitSyncsOnceAndOnlyTheLog) {
    testing_support::TempDir dir("syncs");
    // Must come before db, so that SQLite opens its files through it and db closes them while
    // methods_ still exists.
    CountingFiles files;
    Database db(dir.path() / "room.db");
    db.execute("CREATE TABLE t (k TEXT, v TEXT)");
    // Making the file and turning its log on may take a journal, once.
    const int logs_opened = files.opened[CountingFiles::Log];
    const int journals_opened = files.opened[CountingFiles::RollbackJournal];
    EXPECT_EQ(logs_opened, 1);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("commit " + std::to_string(i + 1));
        const int before = files.all_syncs();
        const int log_before = files.syncs[CountingFiles::Log];
        engine::guarded("tap", [&] {
            for (const char* key : {"item_fish_bait", "d_water_tank", "item_keycase"}) {
                Transaction t(db);
                db.execute("INSERT INTO t VALUES (?, ?)", key, std::to_string(i));
                t.commit();
            }
        });
        // One sync in total and one in the log together mean that the database file had none,
        // though three transactions ran.
        EXPECT_EQ(files.all_syncs() - before, 1);
        EXPECT_EQ(files.syncs[CountingFiles::Log] - log_before, 1);
    }
    EXPECT_EQ(files.opened[CountingFiles::Log], logs_opened) << "the log is made once, not for each commit";
    EXPECT_EQ(files.opened[CountingFiles::RollbackJournal], journals_opened);
}

}  // namespace
