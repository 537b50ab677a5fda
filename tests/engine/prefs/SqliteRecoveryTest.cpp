// The desktop store after a power cut, on a damaged file it can repair, and when saves cannot
// write: what the player keeps, what is reported, and that nothing is written into a damaged file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <memory>
#include <string>

#include "PrefsTestSupport.h"
#include "SqliteTestSupport.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tests/support/prefs/FaultVfs.h"

using engine::PreferenceTable;
using engine::SqlitePreferences;
using Outcome = engine::SqlitePreferences::OpenOutcome;
using prefs_test::CheckFile;
using prefs_test::CrashMode;
using prefs_test::FaultVfs;
using prefs_test::IoFailure;
using prefs_test::IoOp;
using prefs_test::LogCatcher;
using prefs_test::ReadAll;
using prefs_test::ScratchDir;
using prefs_test::WriteAll;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class SqliteRecoveryTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / "preferences.sqlite"; }
    std::filesystem::path Journal() const { return dir / "preferences.sqlite-journal"; }
    std::unique_ptr<SqlitePreferences> Open(bool throughFaults = false) {
        return std::make_unique<SqlitePreferences>(File(), throughFaults ? vfs.Name() : "");
    }

    // A saved game of a few keys of every kind, as a previous session leaves it, in place of
    // whatever store the folder held.
    PreferenceTable MakeSavedStore() {
        std::filesystem::remove(File());
        auto prefs = Open();
        prefs->SetInt("CurLevelIndex", 2);
        prefs->SetString("money", "1547.72");
        prefs->SetFloat("loadSpeed", 0.2f);
        prefs->SetString("lineRed", "1110000");
        prefs->SetString("lineRedStationPrice", "150/320/0/0/0/0/0/");
        EXPECT_TRUE(prefs->Save());
        return prefs->Entries();
    }

    // The next save of that game: changed, added and deleted keys.
    static void ChangeTheGame(SqlitePreferences& prefs) {
        prefs.SetInt("CurLevelIndex", 3);
        prefs.SetString("money", std::string(9000, '7'));  // needs pages of its own
        prefs.SetString("lineBlue", "1000");
        prefs.DeleteKey("lineRed");
    }

    ScratchDir dir;
    FaultVfs vfs;
};

// A power cut after the save wrote the store but before it removed its journal: the journal
// is hot, and the first sector of the store — rewritten by every commit — is torn.
TEST_F(SqliteRecoveryTest, ATornFirstSectorBesideItsHotJournalComesBackToTheLastSave) {
    struct Tear {
        const char* name;
        char fill;
        std::size_t bytes;
    };
    const Tear kTears[] = {
        {"garbage over the first sector", static_cast<char>(0x5A), 512},
        {"zeros over the first sector", '\0', 512},
        {"garbage over the whole first page", static_cast<char>(0xC3), 4096},
    };
    for (const Tear& tear : kTears) {
        SCOPED_TRACE(tear.name);
        const PreferenceTable saved = MakeSavedStore();
        {
            auto prefs = Open(true);
            ChangeTheGame(*prefs);
            vfs.CrashAtFirst(IoOp::Delete, "-journal", CrashMode::Kill);
            EXPECT_FALSE(prefs->Save());
        }
        ASSERT_TRUE(vfs.Crashed());
        vfs.Reboot();
        ASSERT_TRUE(std::filesystem::exists(Journal()));
        std::string bytes = ReadAll(File());
        bytes.replace(0, tear.bytes, tear.bytes, tear.fill);
        WriteAll(File(), bytes);

        LogCatcher log;
        auto prefs = Open();
        EXPECT_EQ(prefs->Outcome(), Outcome::Opened);
        EXPECT_FALSE(prefs->Backup());
        EXPECT_EQ(prefs->Entries(), saved);
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        EXPECT_FALSE(std::filesystem::exists(Journal()));
        EXPECT_EQ(CheckFile(File()), "ok");
        EXPECT_TRUE(dir.Matching("preferences.sqlite.").empty());
    }
}

TEST_F(SqliteRecoveryTest, AStoreWhoseIndexDisagreesWithItsTableIsRebuiltWithAllItsRows) {
    const PreferenceTable saved = MakeSavedStore();
    const std::string damaged = prefs_test::MisspellKeyInIndex(File(), "money");
    ASSERT_EQ(CheckFile(File(), "quick_check(1)"), "ok");  // the quick check cannot see it
    ASSERT_NE(CheckFile(File()), "ok");

    LogCatcher log;
    {
        auto prefs = Open();
        EXPECT_EQ(prefs->Outcome(), Outcome::Repaired);
        EXPECT_TRUE(prefs->IsPersistent());
        EXPECT_EQ(prefs->Entries(), saved);
        ASSERT_TRUE(prefs->Backup());
        EXPECT_EQ(ReadAll(*prefs->Backup()), damaged);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_TRUE(Contains(log.errors[0], File().string())) << log.errors[0];
        EXPECT_TRUE(Contains(log.errors[0], prefs->Backup()->string())) << log.errors[0];
        EXPECT_EQ(CheckFile(File()), "ok");

        prefs->SetString("money", "2000");
        ASSERT_TRUE(prefs->Save());
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->Outcome(), Outcome::Opened);
    EXPECT_FALSE(prefs->Backup());
    EXPECT_EQ(prefs->GetString("money"), "2000");
    EXPECT_EQ(prefs->GetInt("CurLevelIndex"), 2);
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(dir.Matching("preferences.sqlite.damaged-").size(), 1u);
}

// When the damaged store cannot be kept aside or rebuilt, the player's rows stay in memory for
// the session, and not one byte is written into the damaged file.
TEST_F(SqliteRecoveryTest, ADamagedStoreThatCannotBeRebuiltIsLeftAsItIsAndNeverSavedInto) {
    struct Fault {
        const char* name;
        IoOp op;
        const char* suffix;
        IoFailure failure;
        bool copyKept;
    };
    const Fault kFaults[] = {
        {"disk full", IoOp::Write, "", {SQLITE_FULL, ENOSPC}, false},
        {"journal cannot be created", IoOp::Open, "-journal", {SQLITE_CANTOPEN, EACCES}, true},
    };
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        const PreferenceTable saved = MakeSavedStore();
        const std::string damaged = prefs_test::MisspellKeyInIndex(File(), "money");

        LogCatcher log;
        vfs.FailEvery(fault.op, fault.suffix, fault.failure);
        {
            auto prefs = Open(true);
            EXPECT_EQ(prefs->Outcome(), Outcome::MemoryOnly);
            EXPECT_FALSE(prefs->IsPersistent());
            EXPECT_EQ(prefs->Entries(), saved);
            EXPECT_EQ(prefs->Backup().has_value(), fault.copyKept);
            prefs->SetString("money", "2000");
            EXPECT_FALSE(prefs->Save());
            ASSERT_EQ(log.errors.size(), 2u);  // the open, then the save
            for (const std::string& line : log.errors) {
                EXPECT_TRUE(Contains(line, File().string())) << line;
            }
        }
        EXPECT_EQ(ReadAll(File()), damaged);

        vfs.ClearFaults();
        auto prefs = Open(true);
        EXPECT_EQ(prefs->Outcome(), Outcome::Repaired);
        EXPECT_EQ(prefs->Entries(), saved);
    }
}

// An I/O error while opening says nothing about the file: it stays, and the next start reads it.
TEST_F(SqliteRecoveryTest, AStoreThatFailsToOpenIsLeftInPlaceForTheNextStart) {
    const PreferenceTable saved = MakeSavedStore();
    const std::string bytes = ReadAll(File());
    const IoFailure kFailures[] = {{SQLITE_IOERR, EIO}, {SQLITE_CANTOPEN, EACCES}};
    for (const IoFailure& failure : kFailures) {
        SCOPED_TRACE(sqlite3_errstr(failure.code));
        LogCatcher log;
        vfs.FailEvery(IoOp::Open, "preferences.sqlite", failure);
        {
            auto prefs = Open(true);
            EXPECT_EQ(prefs->Outcome(), Outcome::MemoryOnly);
            EXPECT_FALSE(prefs->Backup());
            ASSERT_EQ(log.errors.size(), 1u);
            EXPECT_TRUE(Contains(log.errors[0], File().string())) << log.errors[0];
        }
        vfs.ClearFaults();
        EXPECT_EQ(ReadAll(File()), bytes);
        EXPECT_TRUE(dir.Matching("preferences.sqlite.").empty());
        EXPECT_EQ(Open(true)->Entries(), saved);
    }
}

// A save the disk refuses: false, one error line naming the file and saying why, every value
// kept — and once the disk takes writes again the next save writes all of them.
TEST_F(SqliteRecoveryTest, ASaveTheDiskRefusesFailsLoudlyAndTheNextOneWritesEverything) {
    struct Refusal {
        const char* name;
        IoOp op;
        const char* suffix;
        IoFailure failure;
        const char* said;  ///< part of the error line
    };
    const Refusal kRefusals[] = {
        {"journal cannot be created",
         IoOp::Open,
         "-journal",
         {SQLITE_CANTOPEN, EACCES},
         "preferences.sqlite-journal cannot be created (Permission denied)"},
        {"disk full", IoOp::Write, "", {SQLITE_FULL, ENOSPC}, "the disk is full"},
        {"store cannot be written",
         IoOp::Write,
         "preferences.sqlite",
         {SQLITE_IOERR_WRITE, EIO},
         "a write failed"},
        {"sync fails",
         IoOp::Sync,
         "",
         {SQLITE_IOERR_FSYNC, EIO},
         "the disk did not confirm a write"},
        {"journal cannot be deleted",
         IoOp::Delete,
         "-journal",
         {SQLITE_IOERR_DELETE, EIO},
         "the journal could not be deleted"},
    };
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        const PreferenceTable saved = MakeSavedStore();
        auto prefs = Open(true);
        ChangeTheGame(*prefs);
        const PreferenceTable changed = prefs->Entries();

        LogCatcher log;
        vfs.FailEvery(refusal.op, refusal.suffix, refusal.failure);
        EXPECT_FALSE(prefs->Save());
        EXPECT_FALSE(prefs->Save());
        ASSERT_EQ(log.errors.size(), 2u);
        EXPECT_TRUE(Contains(log.errors[0], File().string())) << log.errors[0];
        EXPECT_TRUE(Contains(log.errors[0], refusal.said)) << log.errors[0];
        EXPECT_EQ(prefs->Entries(), changed);
        EXPECT_TRUE(prefs->HasUnsavedChanges());

        vfs.ClearFaults();
        EXPECT_EQ(Open()->Entries(), saved);  // what a crash right now would leave
        EXPECT_TRUE(prefs->Save());
        prefs.reset();
        EXPECT_EQ(Open()->Entries(), changed);
        EXPECT_EQ(CheckFile(File()), "ok");
        EXPECT_EQ(log.errors.size(), 2u);
    }
}

TEST_F(SqliteRecoveryTest, AReadOnlyStoreFailsEverySaveUntilItCanBeWrittenAgain) {
    const PreferenceTable saved = MakeSavedStore();
    vfs.OpenReadOnly("preferences.sqlite");
    LogCatcher log;
    auto prefs = Open(true);
    EXPECT_EQ(prefs->Entries(), saved);
    ChangeTheGame(*prefs);
    const PreferenceTable changed = prefs->Entries();
    EXPECT_FALSE(prefs->Save());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(Contains(log.errors[0], File().string())) << log.errors[0];
    EXPECT_TRUE(Contains(log.errors[0], "read-only")) << log.errors[0];

    vfs.ClearFaults();
    EXPECT_TRUE(prefs->Save());
    prefs.reset();
    EXPECT_EQ(Open()->Entries(), changed);
}

}  // namespace
