// The desktop store on a real file: round trips, damaged files, write failures, kills.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "PrefsTestSupport.h"
#include "SqliteTestSupport.h"
#include "engine/prefs/SqlitePreferences.h"

using engine::SqlitePreferences;
using prefs_test::LogCatcher;
using prefs_test::ReadAll;
using prefs_test::ScratchDir;
using prefs_test::WriteAll;

namespace {

// Fixture for tests that write with one store and read back with another: File() is a fixed path
// inside the scratch folder, so a second Open() in the same test meets whatever the first left on
// disk. Open() hands over ownership, so the test decides when a store closes, and much of what is
// checked depends on that moment.
class SqlitePreferencesTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / "preferences.sqlite"; }
    std::unique_ptr<SqlitePreferences> Open() {
        return std::make_unique<SqlitePreferences>(File());
    }

    // A store file holding the two keys, as a previous run would leave it.
    std::string MakeSavedFile() {
        auto prefs = Open();
        prefs->SetInt("level", 3);
        prefs->SetString("money", "190");
        // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and
        // cannot be used in a function returning a string.
        EXPECT_TRUE(prefs->Save());
        // The store must close before the bytes are read. While it is open, saved rows may still
        // sit in the "-wal" file next to it; closing the last connection folds them into the main
        // file.
        prefs.reset();
        return ReadAll(File());
    }

    // Runs SQL straight on the file, bypassing the store.
    void Sql(const std::string& sql) { prefs_test::RunSql(File(), sql); }

    ScratchDir dir;
};

TEST_F(SqlitePreferencesTest, AllThreeTypesSurviveAReopenExactly) {
    // The explicit length matters: built from the literal alone, the string would stop at the NUL
    // and be just "k". With length 4 it holds k, NUL, e, y, and the HasKey("k") check further down
    // shows that the key was not cut short on its way through the file.
    const std::string nulKey("k\0ey", 4);
    const std::string nulValue("v\0al", 4);
    {
        auto prefs = Open();
        EXPECT_TRUE(prefs->IsPersistent());
        EXPECT_EQ(prefs->Outcome(), SqlitePreferences::OpenOutcome::Opened);
        prefs->SetInt("min", INT_MIN);
        prefs->SetInt("max", INT_MAX);
        prefs->SetFloat("speed", 0.033334f);
        prefs->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        prefs->SetFloat("inf", -std::numeric_limits<float>::infinity());
        // SQLite turns a NaN bound as a double into NULL, so this value does not survive on the
        // database's own handling of numbers.
        prefs->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        prefs->SetFloat("negzero", -0.0f);
        prefs->SetFloat("whole", 3.0f);
        prefs->SetString("empty", "");
        prefs->SetString("text", "Gare de l'Est \xE2\x86\x92 1.5E+16");
        prefs->SetString(nulKey, nulValue);
        ASSERT_TRUE(prefs->Save());
    }
    // Installed before the reopen so that messages from loading are caught. The last check needs
    // both lists empty, which means that no row was skipped with a warning either.
    LogCatcher log;
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("min"), INT_MIN);
    EXPECT_EQ(prefs->GetInt("max"), INT_MAX);
    EXPECT_EQ(prefs->GetFloat("speed"), 0.033334f);
    EXPECT_EQ(prefs->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(prefs->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN compares unequal to itself, and -0.0f compares equal to 0.0f, so these two need isnan
    // and signbit where the other floats can use EXPECT_EQ.
    EXPECT_TRUE(std::isnan(prefs->GetFloat("nan")));
    EXPECT_TRUE(std::signbit(prefs->GetFloat("negzero")));
    EXPECT_EQ(prefs->GetInt("whole", -1), -1);  // a whole float stays a float
    EXPECT_EQ(prefs->GetFloat("whole"), 3.0f);
    // Asks for presence, since an empty string could also be what a lookup of a missing key
    // returns.
    EXPECT_TRUE(prefs->HasKey("empty"));
    EXPECT_EQ(prefs->GetString("text"), "Gare de l'Est \xE2\x86\x92 1.5E+16");
    EXPECT_EQ(prefs->GetString(nulKey), nulValue);
    EXPECT_FALSE(prefs->HasKey("k"));
    EXPECT_EQ(prefs->GetFloat("min", -1.0f), -1.0f);  // types are kept across the file
    EXPECT_EQ(prefs->Entries().size(), 11u);
    EXPECT_TRUE(log.errors.empty() && log.others.empty());
}

// Follows three batches of changes. After the first two saves the file holds b=20 and c=3; the
// sets of c=30 and d=4 are dropped when the store closes, so closing must not save by itself.
TEST_F(SqlitePreferencesTest, OnlySavedSetsAndDeletesReachTheFile) {
    {
        auto prefs = Open();
        prefs->SetInt("a", 1);
        prefs->SetInt("b", 2);
        prefs->SetInt("c", 3);
        ASSERT_TRUE(prefs->Save());
        prefs->DeleteKey("a");
        prefs->SetInt("b", 20);
        ASSERT_TRUE(prefs->Save());
        prefs->SetInt("c", 30);  // never saved
        prefs->SetInt("d", 4);
    }
    {
        auto prefs = Open();
        EXPECT_FALSE(prefs->HasKey("a"));
        EXPECT_EQ(prefs->GetInt("b"), 20);
        EXPECT_EQ(prefs->GetInt("c"), 3);
        EXPECT_FALSE(prefs->HasKey("d"));
        // The wipe and the new key go out in one save, and their order has to hold: b and c
        // disappear while e, set after the wipe, stays. A save that applied the wipe last would
        // leave nothing.
        prefs->DeleteAll();
        prefs->SetInt("e", 5);
        ASSERT_TRUE(prefs->Save());
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->Entries().size(), 1u);
    EXPECT_EQ(prefs->GetInt("e"), 5);
}

// Damaged files: each must be reported once, kept byte for byte under a new name, and give way
// to an empty store that saves and reopens normally.
struct DamagedFile {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores, as gtest requires.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Whatever they
    // need arrives as arguments: the fixture for running SQL, the path, and the bytes of the
    // intact, closed store.
    void (*damage)(SqlitePreferencesTest& test, const std::filesystem::path& file,
                   const std::string& saved);
};

// Runs one damage case per table entry. The table's lambdas receive the fixture as its base class
// and cast it down, which is valid because Damage() passes *this. Sql is made public here because
// those lambdas are outside the class and could not call a protected member.
class DamagedStoreTest : public SqlitePreferencesTest,
                         public ::testing::WithParamInterface<DamagedFile> {
public:
    void Damage(const std::filesystem::path& file, const std::string& saved) {
        GetParam().damage(*this, file, saved);
    }
    using SqlitePreferencesTest::Sql;
};

TEST_P(DamagedStoreTest, IsReportedOnceKeptAsideAndReplacedByAnEmptyStore) {
    const std::string saved = MakeSavedFile();
    Damage(File(), saved);
    // Read back after the damage and not predicted, because several cases change the file through
    // SQLite. This is the reference for the byte-for-byte check of the backup.
    const std::string damaged = ReadAll(File());

    LogCatcher log;
    auto prefs = Open();
    // Fatal on purpose: the next line indexes the list, which would be out of range if nothing had
    // been logged.
    ASSERT_EQ(log.errors.size(), 1u);
    const std::string& line = log.errors[0];
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find(File().string()), std::string::npos) << line;
    ASSERT_TRUE(prefs->Backup().has_value());
    EXPECT_NE(line.find(prefs->Backup()->string()), std::string::npos) << line;
    EXPECT_EQ(ReadAll(*prefs->Backup()), damaged);
    EXPECT_EQ(prefs->Outcome(), SqlitePreferences::OpenOutcome::Replaced);
    ASSERT_TRUE(prefs->DamageFoundAtOpen());
    EXPECT_FALSE(prefs->DamageFoundAtOpen()->rebuilt);
    EXPECT_EQ(prefs->DamageFoundAtOpen()->keptAt, prefs->Backup()->string());
    EXPECT_TRUE(prefs->IsPersistent());
    EXPECT_TRUE(prefs->Entries().empty());

    prefs->SetInt("fresh", 1);
    ASSERT_TRUE(prefs->Save());
    // Closed explicitly before reopening. In "prefs = Open()" alone, the new store would be built
    // before the old one is destroyed, leaving two stores on the same file for a moment.
    prefs.reset();
    prefs = Open();
    EXPECT_EQ(prefs->GetInt("fresh"), 1);
    EXPECT_FALSE(prefs->Backup().has_value());
    EXPECT_FALSE(prefs->DamageFoundAtOpen()) << "nothing to offer once it opens as it is";
    // Still the one error from the first open, so neither the save nor the second open added
    // another.
    EXPECT_EQ(log.errors.size(), 1u);
}

const DamagedFile kDamagedFiles[] = {
    {"Garbage", [](SqlitePreferencesTest&, const std::filesystem::path& file,
                   const std::string&) { WriteAll(file, "this is not a database, just text\n"); }},
    {"TruncatedToHalf",
     [](SqlitePreferencesTest&, const std::filesystem::path& file, const std::string& saved) {
         WriteAll(file, saved.substr(0, saved.size() / 2));
     }},
    {"TruncatedInsideTheHeader",
     [](SqlitePreferencesTest&, const std::filesystem::path& file, const std::string& saved) {
         // Shorter than the 100-byte header of an SQLite database, so unlike the half file this
         // one does not even have a complete header.
         WriteAll(file, saved.substr(0, 40));
     }},
    {"TablePageOverwritten",  // the rows themselves are gone, unlike a damaged index
     [](SqlitePreferencesTest&, const std::filesystem::path& file, const std::string& saved) {
         const prefs_test::PageSpan table = prefs_test::RootPageOf(file, prefs_test::kStoreTable);
         std::string bytes = saved;
         // Overwrites exactly the table's root page with one repeated byte. The length of the file
         // and its other pages stay as they were, so the damage shows up when the table is read
         // and not from the header or the size.
         bytes.replace(table.offset, table.size, table.size, static_cast<char>(0xA5));
         WriteAll(file, bytes);
     }},
    {"AnotherProgramsDatabase",
     [](SqlitePreferencesTest& test, const std::filesystem::path& file, const std::string&) {
         // Removed first so that the SQL creates a new database at the same path. The result is a
         // valid SQLite file that lacks the store's table.
         std::filesystem::remove(file);
         static_cast<DamagedStoreTest&>(test).Sql(
             "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine');");
     }},
    {"NewerFormatVersion",
     [](SqlitePreferencesTest& test, const std::filesystem::path&, const std::string&) {
         // The rows and the table are untouched; the version number alone must be enough to make
         // the store refuse the file.
         static_cast<DamagedStoreTest&>(test).Sql("PRAGMA user_version=2;");
     }},
    {"EmptyBesideALog",  // SQLite would delete the log: it is kept aside with the file
     [](SqlitePreferencesTest&, const std::filesystem::path& file, const std::string&) {
         std::string log;
         {
             SqlitePreferences prefs(file);
             prefs.SetInt("level", 4);
             EXPECT_TRUE(prefs.Save());
             // Copied while the store is still open, because closing it would fold the log into
             // the main file and delete it. The two files are written after the block ends, so
             // that closing the store cannot change them.
             log = ReadAll(file.string() + "-wal");
         }
         WriteAll(file, "");
         WriteAll(file.string() + "-wal", log);
     }},
    {"TableMissing",
     [](SqlitePreferencesTest& test, const std::filesystem::path&, const std::string&) {
         static_cast<DamagedStoreTest&>(test).Sql("DROP TABLE preferences;");
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Damages the same path twice in quick succession. The first store is closed before the second
// garbage is written, and its backup path is copied out because the store that reports it is gone
// by then.
TEST_F(SqlitePreferencesTest, ADamagedStoreAndItsJournalMoveTogetherAndBackupsNeverCollide) {
    WriteAll(File(), "garbage one");
    WriteAll(dir / "preferences.sqlite-journal", "journal of garbage one");
    LogCatcher log;
    std::filesystem::path first;
    {
        auto prefs = Open();
        ASSERT_TRUE(prefs->Backup());
        first = *prefs->Backup();
    }
    EXPECT_EQ(ReadAll(first), "garbage one");
    // SQLite finds a journal by the database's name plus a suffix, so the pair has to keep
    // matching names after the move. Left behind, the journal would sit beside the new empty
    // store.
    EXPECT_EQ(ReadAll(first.string() + "-journal"), "journal of garbage one");
    EXPECT_FALSE(std::filesystem::exists(dir / "preferences.sqlite-journal"));

    WriteAll(File(), "garbage two");  // within the same second: the backup needs another name
    auto prefs = Open();
    ASSERT_TRUE(prefs->Backup());
    EXPECT_NE(*prefs->Backup(), first);
    EXPECT_EQ(ReadAll(first), "garbage one");
    EXPECT_EQ(ReadAll(*prefs->Backup()), "garbage two");
    // The count is three because the first round's journal had already moved away, so the second
    // garbage file had no companion to take along.
    EXPECT_EQ(dir.Matching("preferences.sqlite.unreadable-").size(), 3u);  // two files, one journal
    EXPECT_EQ(log.errors.size(), 2u);
}

// A log left beside a file that is no store of ours: SQLite would replay it into the new empty
// store, so it is kept aside with the file.
TEST_F(SqlitePreferencesTest, AnUnreadableFileMovesAsideWithItsLog) {
    std::string log;
    {
        auto prefs = Open();
        prefs->SetInt("level", 4);
        ASSERT_TRUE(prefs->Save());
        log = ReadAll(dir / "preferences.sqlite-wal");
    }
    // Guards the test itself: with an empty log there would be nothing to replay, and the checks
    // below would pass without proving anything.
    ASSERT_FALSE(log.empty());
    WriteAll(File(), "this is not a database, just text\n");
    WriteAll(dir / "preferences.sqlite-wal", log);

    LogCatcher errors;
    {
        auto prefs = Open();
        EXPECT_EQ(prefs->Outcome(), SqlitePreferences::OpenOutcome::Replaced);
        ASSERT_TRUE(prefs->Backup());
        EXPECT_EQ(ReadAll(prefs->Backup()->string() + "-wal"), log);
        EXPECT_TRUE(prefs->Entries().empty());
        prefs->SetInt("fresh", 1);
        EXPECT_TRUE(prefs->Save());
    }
    EXPECT_EQ(errors.errors.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "preferences.sqlite-wal"));
    EXPECT_EQ(prefs_test::CheckFile(File()), "ok");
    auto prefs = Open();
    // Compares the whole table, because a replayed log would show up as an extra "level" entry
    // beside "fresh".
    EXPECT_EQ(prefs->Entries(), (engine::PreferenceTable{{"fresh", 1}}));
}

// The counterpart of the EmptyBesideALog case: with no log next to it, a zero-length file holds
// nothing that could be lost, so it is neither reported nor backed up.
TEST_F(SqlitePreferencesTest, AnEmptyFileIsANewStoreWithNothingToKeep) {
    WriteAll(File(), "");
    LogCatcher log;
    auto prefs = Open();
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(prefs->Backup());
    prefs->SetInt("a", 1);
    EXPECT_TRUE(prefs->Save());
    prefs.reset();
    EXPECT_EQ(Open()->GetInt("a"), 1);
}

TEST_F(SqlitePreferencesTest, ARowThatDoesNotMatchItsKindIsSkippedWithAWarningAndTheRestLoads) {
    MakeSavedFile();
    // Four ways for a row to be unusable: text under the integer kind; 4294967296, which is 2^32
    // and beyond INT_MAX; 1e300, far above the largest float of about 3.4e38; and a kind, 7, that
    // the store does not know. They share one warning that gives the count, and the file is not
    // treated as damaged.
    Sql("INSERT INTO preferences VALUES('badint', 0, 'text');"
        "INSERT INTO preferences VALUES('bigint', 0, 4294967296);"
        "INSERT INTO preferences VALUES('hugefloat', 1, 1e300);"
        "INSERT INTO preferences VALUES('badkind', 7, 1);");
    LogCatcher log;
    auto prefs = Open();
    EXPECT_TRUE(log.errors.empty());
    ASSERT_EQ(log.others.size(), 1u);
    EXPECT_NE(log.others[0].find("ignored 4 entries"), std::string::npos) << log.others[0];
    EXPECT_FALSE(prefs->Backup());
    EXPECT_EQ(prefs->GetInt("level"), 3);
    EXPECT_EQ(prefs->GetString("money"), "190");
    EXPECT_FALSE(prefs->HasKey("badint"));
    EXPECT_EQ(prefs->Entries().size(), 2u);
}

TEST_F(SqlitePreferencesTest, WithNoUsableDirectoryTheStoreRunsInMemoryAndEverySaveFails) {
    WriteAll(dir / "plain-file", "x");
    // The path runs through a regular file, so the folder "sub" cannot be created. This fails for
    // root as well, which removing permissions would not.
    const std::filesystem::path file = dir / "plain-file" / "sub" / "preferences.sqlite";
    LogCatcher log;
    SqlitePreferences prefs(file);
    EXPECT_FALSE(prefs.IsPersistent());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(file.string()), std::string::npos);

    prefs.SetInt("a", 1);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.Save());
    // One error from opening plus one from each of the two failed saves: repeated failures are
    // reported again, not silenced.
    EXPECT_EQ(log.errors.size(), 3u);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_EQ(ReadAll(dir / "plain-file"), "x");
}

// A folder we may not write. A store opened there reads the save and fails every save until the
// folder can be written again; one made read-only while the game runs keeps saving into the log
// it already holds open, and the log, which cannot then be removed, is read at the next start.
TEST_F(SqlitePreferencesTest, AReadOnlyDirectoryFailsTheSaveUntilItIsWritableAgain) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    const auto writable = [this](bool yes) {
        std::filesystem::permissions(
            dir.Path(), std::filesystem::perms::owner_write,
            yes ? std::filesystem::perm_options::add : std::filesystem::perm_options::remove);
    };
    MakeSavedFile();
    LogCatcher log;
    // The saved store is already closed, so no log is left open or on disk; the next store would
    // have to create one in a folder that refuses new files.
    writable(false);
    {
        auto prefs = Open();
        EXPECT_EQ(prefs->GetInt("level"), 3);
        prefs->SetInt("level", 4);
        EXPECT_FALSE(prefs->Save());
        EXPECT_FALSE(prefs->Save());
        // Both errors come from the saves. Opening in the read-only folder loaded the values
        // without logging an error.
        EXPECT_EQ(log.errors.size(), 2u);
        writable(true);
        // The same store recovers without being reopened, and the change to 4 is still pending
        // after two failed attempts, so it is not set again.
        EXPECT_TRUE(prefs->Save());
    }
    EXPECT_EQ(Open()->GetInt("level"), 4);

    {
        auto prefs = Open();
        // Here the order is reversed: the store opens first and the folder is locked afterwards,
        // which is why this save is expected to succeed.
        writable(false);
        prefs->SetInt("level", 5);
        EXPECT_TRUE(prefs->Save());
    }
    // Read twice on purpose: first while the folder is still read-only, then after it is writable
    // again. The value must be 5 both times, whether or not SQLite is able to clear the log away.
    EXPECT_EQ(Open()->GetInt("level"), 5);
    writable(true);
    EXPECT_EQ(Open()->GetInt("level"), 5);
    EXPECT_EQ(log.errors.size(), 2u);
}

// Runs `body` with writes past `bytes` in any file failing (EFBIG), as on a full disk.
template <class Body>
void WithFileSizeLimit(rlim_t bytes, Body body) {
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The struct keyword is needed because a function has the same name, sigaction.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    // By default SIGXFSZ ends the process. With it ignored, a write past the limit returns an
    // error that the store can handle.
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limited = old;
    // Lowers the soft limit and leaves the hard one alone, so that an unprivileged process may
    // raise it again afterwards. The limit applies to the whole process, so the body should do
    // little beyond the write under test.
    limited.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    body();
    // Undone in reverse order: were the signal's default action restored first, a write past the
    // limit in between would end the process. A failed ASSERT inside the body leaves just the
    // lambda, so these lines still run.
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);
}

TEST_F(SqlitePreferencesTest, AFailedWriteIsLoggedKeepsTheValuesAndLeavesTheLastSave) {
    const std::string saved = MakeSavedFile();
    auto prefs = Open();
    prefs->SetString("money", std::string(20000, '9'));  // needs new pages
    prefs->SetInt("level", 4);
    LogCatcher log;
    WithFileSizeLimit(512, [&] { EXPECT_FALSE(prefs->Save()); });
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(File().string()), std::string::npos) << log.errors[0];
    EXPECT_EQ(prefs->GetInt("level"), 4);
    EXPECT_TRUE(prefs->HasUnsavedChanges());
    {
        // The copy shows what is on disk without closing or disturbing the store under test. The
        // folder is declared before the store that uses it, so the store is destroyed first.
        ScratchDir crash;  // what a crash right now would leave
        auto other =
            std::make_unique<SqlitePreferences>(prefs_test::CopyAsAKillLeavesIt(File(), crash));
        EXPECT_EQ(other->GetInt("level"), 3);
        EXPECT_EQ(other->GetString("money"), "190");
        EXPECT_FALSE(other->Backup());
    }
    // Nothing is set again before this call: the failed save must have kept its changes as
    // pending, and HasUnsavedChanges() above says the same.
    ASSERT_TRUE(prefs->Save());  // room again: the same changes go through
    prefs.reset();
    prefs = Open();
    EXPECT_EQ(prefs->GetInt("level"), 4);
    EXPECT_EQ(prefs->GetString("money").size(), 20000u);
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(SqlitePreferencesTest, AKilledProcessLeavesExactlyWhatItSaved) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqlitePreferences prefs(File());
        prefs.SetInt("saved", 1);
        prefs.SetString("name", "first");
        // The result is not checked here because a gtest failure in the child would not reach the
        // parent. The parent judges by what it finds in the file.
        prefs.Save();
        prefs.SetInt("saved", 2);
        prefs.SetInt("unsaved", 1);
        prefs.DeleteKey("name");
        // SIGKILL cannot be caught, so no destructor runs and the store is never closed. The _exit
        // after it is a fallback that skips exit handlers and makes the parent's WIFSIGNALED check
        // fail.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    // Waiting also ensures that the child is gone, and its file locks with it, before the parent
    // opens the same file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    LogCatcher log;
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("saved"), 1);
    EXPECT_EQ(prefs->GetString("name"), "first");
    EXPECT_FALSE(prefs->HasKey("unsaved"));
    // Exactly "saved" and "name": the later change to 2, the new key and the deletion were all
    // made after the save and must leave no trace.
    EXPECT_EQ(prefs->Entries().size(), 2u);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(SqlitePreferencesTest, AKillInTheMiddleOfSavingLeavesOneWholeSave) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        SqlitePreferences prefs(File());
        for (int round = 1;; ++round) {
            for (const char* key : {"a", "b", "c", "d"}) {
                // All four keys carry the same round number, so a file that mixed two saves would
                // show up as unequal values.
                prefs.SetInt(key, round);
            }
            // The length cycles with the round, for example 3000 in round 1, 18000 in round 6 and
            // 0 in round 7, so that saves both grow and shrink the data. It can be worked out from
            // the round, which lets the parent check it too.
            prefs.SetString("pad", std::string(static_cast<std::size_t>(round % 7) * 3000, 'p'));
            // The round is reported after Save() succeeds, so any number the parent reads must
            // already be in the file. A failed save is not reported and the loop goes on.
            if (prefs.Save() && write(pipeFds[1], &round, sizeof round) != sizeof round) {
                _exit(1);
            }
        }
    }
    // The parent must give up its own copy of the write end. Otherwise read() would wait forever
    // if the child died early, instead of returning 0 and failing the assertion.
    close(pipeFds[1]);
    int lastReported = 0;
    // Twelve reports make sure that the child is well into its loop. It does not wait for the
    // parent, so the kill can land at any point of a later round.
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(read(pipeFds[0], &lastReported, sizeof lastReported),
                  static_cast<ssize_t>(sizeof lastReported));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeFds[0]);

    LogCatcher log;
    auto prefs = Open();
    const int round = prefs->GetInt("a");
    // At least, and not equal: the child may have completed more saves between the last report
    // read and the kill. Whichever round is found, the other keys and the pad length must belong
    // to that same round.
    EXPECT_GE(round, lastReported);
    for (const char* key : {"b", "c", "d"}) {
        EXPECT_EQ(prefs->GetInt(key), round) << key;
    }
    EXPECT_EQ(prefs->GetString("pad").size(), static_cast<std::size_t>(round % 7) * 3000);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(prefs->Backup());
}

}  // namespace
