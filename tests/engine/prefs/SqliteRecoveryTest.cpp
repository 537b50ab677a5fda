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
using prefs_test::Contains;
using prefs_test::CrashMode;
using prefs_test::FaultVfs;
using prefs_test::IoFailure;
using prefs_test::IoOp;
using prefs_test::LogCatcher;
using prefs_test::ReadAll;
using prefs_test::ScratchDir;
using prefs_test::WriteAll;

namespace {

class SqliteRecoveryTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / "preferences.sqlite"; }
    std::filesystem::path Journal() const { return dir / "preferences.sqlite-journal"; }
    std::filesystem::path Log() const { return dir / "preferences.sqlite-wal"; }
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

    // A saved game whose newest save is still in the log (the session was killed before it
    // closed) and whose index disagrees with its table on a page the log does not hold: a store
    // to repair that has a log beside it. Returns what its last save holds.
    PreferenceTable MakeDamagedStoreWithALog() {
        MakeSavedStore();
        {
            auto prefs = Open();
            for (int i = 0; i < 600; ++i) {  // an index of several pages
                prefs->SetString("pad" + std::to_string(1000 + i), "a value of twenty-odd bytes");
            }
            EXPECT_TRUE(prefs->Save());
        }
        PreferenceTable lastSave;
        {
            auto prefs = Open(true);
            prefs->SetString("money", "2000");  // far from the last pad key, whose page stays
            EXPECT_TRUE(prefs->Save());
            lastSave = prefs->Entries();
            vfs.CrashAtFirst(IoOp::Write, "preferences.sqlite", CrashMode::Kill);
        }
        EXPECT_TRUE(vfs.Crashed());
        vfs.Reboot();
        EXPECT_TRUE(std::filesystem::exists(Log()));
        prefs_test::MisspellKeyInIndex(File(), "pad1599");
        return lastSave;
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

// A power cut can tear the store's first page while something beside it can put the page back:
// a hot journal (a save of an earlier build cut before its journal was deleted: the page is
// rolled back to the last save) or the log (a checkpoint cut while it copied the log into the
// file: the page is read from the log, which holds the save that committed).
TEST_F(SqliteRecoveryTest, ATornFirstPageBesideItsJournalOrLogComesBackToTheLastSave) {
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
    for (const bool besideTheLog : {false, true}) {
        for (const Tear& tear : kTears) {
            SCOPED_TRACE(std::string(tear.name) +
                         (besideTheLog ? ", beside the log" : ", beside the journal"));
            PreferenceTable lastSave = MakeSavedStore();
            if (besideTheLog) {
                {
                    auto prefs = Open(true);
                    ChangeTheGame(*prefs);  // grows the file, so the log holds a new first page
                    ASSERT_TRUE(prefs->Save());
                    lastSave = prefs->Entries();
                    vfs.CrashAtFirst(IoOp::Sync, "preferences.sqlite", CrashMode::Kill);
                }  // closing copies the log into the file, and the power goes before its sync
                ASSERT_TRUE(vfs.Crashed());
            } else {
                prefs_test::CutAJournalledCommit(
                    File(), vfs,
                    "UPDATE preferences SET value = 3 WHERE key = 'CurLevelIndex';"
                    "INSERT INTO preferences VALUES('lineBlue', 2, '" +
                        std::string(9000, '1') + "')");
            }
            ASSERT_TRUE(std::filesystem::exists(besideTheLog ? Log() : Journal()));
            vfs.Reboot();
            std::string bytes = ReadAll(File());
            bytes.replace(0, tear.bytes, tear.bytes, tear.fill);
            WriteAll(File(), bytes);

            LogCatcher log;
            {
                auto prefs = Open();
                EXPECT_EQ(prefs->Outcome(), Outcome::Opened);
                EXPECT_FALSE(prefs->Backup());
                EXPECT_EQ(prefs->Entries(), lastSave);
                EXPECT_TRUE(log.errors.empty()) << log.errors.front();
            }
            EXPECT_FALSE(std::filesystem::exists(Journal()));
            EXPECT_FALSE(std::filesystem::exists(Log()));
            EXPECT_EQ(CheckFile(File()), "ok");
            EXPECT_TRUE(dir.Matching("preferences.sqlite.").empty());
        }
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
        // What the game is told, to offer a backup: rebuilt, the original kept there.
        const auto damage = prefs->DamageFoundAtOpen();
        ASSERT_TRUE(damage);
        EXPECT_TRUE(damage->rebuilt);
        EXPECT_EQ(damage->keptAt, prefs->Backup()->string());
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_TRUE(Contains(log.errors[0], File().string())) << log.errors[0];
        EXPECT_TRUE(Contains(log.errors[0], prefs->Backup()->string())) << log.errors[0];

        prefs->SetString("money", "2000");
        ASSERT_TRUE(prefs->Save());
    }
    EXPECT_EQ(CheckFile(File()), "ok");
    auto prefs = Open();
    EXPECT_EQ(prefs->Outcome(), Outcome::Opened);
    EXPECT_FALSE(prefs->Backup());
    EXPECT_EQ(prefs->GetString("money"), "2000");
    EXPECT_EQ(prefs->GetInt("CurLevelIndex"), 2);
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(dir.Matching("preferences.sqlite.damaged-").size(), 1u);
}

// After a crash the newest saves live in the log beside the file: the copy kept aside must carry
// it, or it would hold an older game than the one that was damaged.
TEST_F(SqliteRecoveryTest, ADamagedStoreIsCopiedAsideWithItsLog) {
    const PreferenceTable lastSave = MakeDamagedStoreWithALog();
    const std::string damaged = ReadAll(File());
    const std::string log = ReadAll(Log());

    {
        LogCatcher errors;
        auto prefs = Open();
        EXPECT_EQ(prefs->Outcome(), Outcome::Repaired);
        EXPECT_EQ(prefs->Entries(), lastSave);
        ASSERT_TRUE(prefs->Backup());
        EXPECT_EQ(ReadAll(*prefs->Backup()), damaged);
        EXPECT_EQ(ReadAll(prefs->Backup()->string() + "-wal"), log);
        EXPECT_EQ(prefs_test::QueryFile(*prefs->Backup(),
                                        "SELECT value FROM preferences NOT INDEXED WHERE key = "
                                        "'money'"),
                  "2000");
        EXPECT_EQ(errors.errors.size(), 1u);
    }
    EXPECT_EQ(CheckFile(File()), "ok");
    EXPECT_EQ(Open()->Entries(), lastSave);
}

// When the damaged store cannot be kept aside or rebuilt, the player's rows stay in memory for
// the session, and not one byte is written into the damaged file or the log beside it.
TEST_F(SqliteRecoveryTest, ADamagedStoreThatCannotBeRebuiltIsLeftAsItIsAndNeverSavedInto) {
    struct Fault {
        const char* name;
        bool withALog;
        IoOp op;
        const char* suffix;
        IoFailure failure;
        bool copyKept;
    };
    const Fault kFaults[] = {
        {"disk full", false, IoOp::Write, "", {SQLITE_FULL, ENOSPC}, false},
        {"journal cannot be created",
         false,
         IoOp::Open,
         "-journal",
         {SQLITE_CANTOPEN, EACCES},
         true},
        {"beside a log: disk full", true, IoOp::Write, "", {SQLITE_FULL, ENOSPC}, false},
        {"beside a log: the log cannot be written",
         true,
         IoOp::Write,
         "preferences.sqlite-wal",
         {SQLITE_IOERR_WRITE, EIO},
         true},
    };
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        PreferenceTable saved;
        if (fault.withALog) {
            saved = MakeDamagedStoreWithALog();
        } else {
            saved = MakeSavedStore();
            prefs_test::MisspellKeyInIndex(File(), "money");
        }
        const std::string damaged = ReadAll(File());
        const std::string log = fault.withALog ? ReadAll(Log()) : "";

        LogCatcher errors;
        vfs.FailEvery(fault.op, fault.suffix, fault.failure);
        {
            auto prefs = Open(true);
            EXPECT_EQ(prefs->Outcome(), Outcome::MemoryOnly);
            EXPECT_FALSE(prefs->IsPersistent());
            EXPECT_EQ(prefs->Entries(), saved);
            EXPECT_EQ(prefs->Backup().has_value(), fault.copyKept);
            prefs->SetString("money", "31337");
            EXPECT_FALSE(prefs->Save());
            ASSERT_EQ(errors.errors.size(), 2u);  // the open, then the save
            for (const std::string& line : errors.errors) {
                EXPECT_TRUE(Contains(line, File().string())) << line;
            }
        }
        EXPECT_EQ(ReadAll(File()), damaged);
        EXPECT_EQ(std::filesystem::exists(Log()), fault.withALog);
        if (fault.withALog) {
            EXPECT_EQ(ReadAll(Log()), log);
        }

        vfs.ClearFaults();
        auto prefs = Open(true);
        EXPECT_EQ(prefs->Outcome(), Outcome::Repaired);
        EXPECT_EQ(prefs->Entries(), saved);
    }
}

// An I/O error while opening says nothing about the file: it stays, and the next start reads it.
TEST_F(SqliteRecoveryTest, AStoreThatFailsToOpenIsLeftInPlaceForTheNextStart) {
    const PreferenceTable saved = MakeSavedStore();
    const IoFailure kFailures[] = {{SQLITE_IOERR, EIO}, {SQLITE_CANTOPEN, EACCES}};
    for (const IoFailure& failure : kFailures) {
        SCOPED_TRACE(sqlite3_errstr(failure.code));
        const std::string bytes = ReadAll(File());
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
// kept — and once the disk takes writes again the next save writes all of them. With the log,
// and with the rollback journal a store falls back to where no log can be opened beside it.
TEST_F(SqliteRecoveryTest, ASaveTheDiskRefusesFailsLoudlyAndTheNextOneWritesEverything) {
    struct Refusal {
        const char* name;
        bool writesAhead;
        IoOp op;
        const char* suffix;
        IoFailure failure;
        const char* said;  ///< part of the error line
    };
    const Refusal kRefusals[] = {
        {"log: disk full", true, IoOp::Write, "", {SQLITE_FULL, ENOSPC}, "the disk is full"},
        {"log cannot be written",
         true,
         IoOp::Write,
         "-wal",
         {SQLITE_IOERR_WRITE, EIO},
         "a write failed"},
        {"log: sync fails",
         true,
         IoOp::Sync,
         "",
         {SQLITE_IOERR_FSYNC, EIO},
         "the disk did not confirm a write"},
        {"journal: disk full", false, IoOp::Write, "", {SQLITE_FULL, ENOSPC}, "the disk is full"},
        {"journal: store cannot be written",
         false,
         IoOp::Write,
         "preferences.sqlite",
         {SQLITE_IOERR_WRITE, EIO},
         "a write failed"},
        {"journal: sync fails",
         false,
         IoOp::Sync,
         "",
         {SQLITE_IOERR_FSYNC, EIO},
         "the disk did not confirm a write"},
    };
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        const PreferenceTable saved = MakeSavedStore();
        if (!refusal.writesAhead) {
            vfs.FailEvery(IoOp::Open, "-wal", {SQLITE_CANTOPEN, EACCES});
        }
        auto prefs = Open(true);
        vfs.ClearFaults();
        ASSERT_EQ(prefs->WritesAhead(), refusal.writesAhead);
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
        {
            ScratchDir crash;  // what a crash right now would leave
            EXPECT_EQ(SqlitePreferences(prefs_test::CopyAsAKillLeavesIt(File(), crash)).Entries(),
                      saved);
        }
        EXPECT_TRUE(prefs->Save());
        prefs.reset();
        EXPECT_EQ(Open()->Entries(), changed);
        EXPECT_EQ(CheckFile(File()), "ok");
        EXPECT_EQ(log.errors.size(), 2u);
    }
}

// Places the store cannot write: it still reads the save, every save fails on the error tier
// naming the file, and once the place can be written again the next save goes through.
TEST_F(SqliteRecoveryTest, WhereNothingCanBeWrittenTheSaveIsReadAndEverySaveFailsLoudly) {
    struct Place {
        const char* name;
        std::vector<const char*> readOnly;
        std::vector<const char*> cannotCreate;
        const char* said;
    };
    const Place kPlaces[] = {
        {"a read-only store file", {"preferences.sqlite"}, {}, "the file is read-only"},
        {"a folder that cannot be written",
         {},
         {"-journal", "-wal"},
         "preferences.sqlite-journal cannot be created (Permission denied)"},
    };
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        const PreferenceTable saved = MakeSavedStore();
        for (const char* suffix : place.readOnly) {
            vfs.OpenReadOnly(suffix);
        }
        for (const char* suffix : place.cannotCreate) {
            vfs.FailEvery(IoOp::Open, suffix, {SQLITE_CANTOPEN, EACCES});
        }

        LogCatcher log;
        auto prefs = Open(true);
        EXPECT_EQ(prefs->Outcome(), Outcome::Opened);
        EXPECT_EQ(prefs->Entries(), saved);
        EXPECT_FALSE(prefs->WritesAhead());
        prefs->SetString("money", "31337");
        for (int attempt = 1; attempt <= 2; ++attempt) {
            EXPECT_FALSE(prefs->Save());
            ASSERT_EQ(log.errors.size(), static_cast<std::size_t>(attempt));
            EXPECT_TRUE(Contains(log.errors.back(), File().string())) << log.errors.back();
            EXPECT_TRUE(Contains(log.errors.back(), place.said)) << log.errors.back();
        }

        vfs.ClearFaults();
        EXPECT_TRUE(prefs->Save());
        prefs.reset();
        EXPECT_EQ(Open()->GetString("money"), "31337");
        EXPECT_EQ(CheckFile(File()), "ok");
    }
}

// After a crash the last saves are in the log, which only a store that may write its file can
// copy back; a read-only file waits, whole, for a start that may write it.
TEST_F(SqliteRecoveryTest, ALogBesideAReadOnlyFileIsLeftForAStartThatMayWriteIt) {
    MakeSavedStore();
    PreferenceTable lastSave;
    {
        auto prefs = Open(true);
        ChangeTheGame(*prefs);
        ASSERT_TRUE(prefs->Save());
        lastSave = prefs->Entries();
        vfs.CrashAtFirst(IoOp::Sync, "", CrashMode::Kill);
    }
    vfs.Reboot();
    const std::string file = ReadAll(File());
    const std::string log = ReadAll(Log());
    vfs.OpenReadOnly("preferences.sqlite");
    {
        LogCatcher errors;
        auto prefs = Open(true);
        EXPECT_EQ(prefs->Outcome(), Outcome::MemoryOnly);
        EXPECT_FALSE(prefs->Backup());
        ASSERT_EQ(errors.errors.size(), 1u);
        EXPECT_TRUE(Contains(errors.errors[0], File().string())) << errors.errors[0];
    }
    EXPECT_EQ(ReadAll(File()), file);
    EXPECT_EQ(ReadAll(Log()), log);
    vfs.ClearFaults();
    EXPECT_EQ(Open(true)->Entries(), lastSave);
}

}  // namespace
