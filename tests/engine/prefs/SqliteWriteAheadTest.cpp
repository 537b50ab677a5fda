// The desktop store while it is open: saves go to a log beside the file, one sync each, the log
// stays bounded, at rest the store is one ordinary file again, and only one copy of the game
// holds it at a time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "PrefsTestSupport.h"
#include "SqliteTestSupport.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tests/support/prefs/FaultVfs.h"
#include "tests/support/prefs/RunningCopy.h"

using engine::PreferenceTable;
using engine::SqlitePreferences;
using Outcome = engine::SqlitePreferences::OpenOutcome;
using prefs_test::Contains;
using prefs_test::FaultVfs;
using prefs_test::IoOp;
using prefs_test::LogCatcher;
using prefs_test::ScratchDir;

namespace {

class SqliteWriteAheadTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / "preferences.sqlite"; }
    std::filesystem::path Log() const { return dir / "preferences.sqlite-wal"; }
    std::unique_ptr<SqlitePreferences> Open(bool throughFaults = false) {
        return std::make_unique<SqlitePreferences>(File(), throughFaults ? vfs.Name() : "");
    }
    // The files of the store's folder, by name.
    std::vector<std::string> FilesBeside() const {
        std::vector<std::string> names;
        for (const auto& path : dir.Matching("preferences.sqlite")) {
            names.push_back(path.filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchDir dir;
    FaultVfs vfs;
};

// A store as the builds before the log left it: a rollback-journal file made by SQLite alone.
TEST_F(SqliteWriteAheadTest, AStoreOfAnEarlierBuildIsReadAndAtRestStaysOneOrdinaryFile) {
    prefs_test::RunSql(File(),
                       "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                       "NULL, value); PRAGMA application_id=1381190734; PRAGMA user_version=1;"
                       "INSERT INTO preferences VALUES('CurLevelIndex', 0, 2), ('money', 2, "
                       "'1547.72'), ('loadSpeed', 1, 0.25);");
    LogCatcher log;
    {
        auto prefs = Open();
        EXPECT_EQ(prefs->Outcome(), Outcome::Opened);
        EXPECT_EQ(prefs->Entries(), (PreferenceTable{{"CurLevelIndex", 2},
                                                     {"money", std::string("1547.72")},
                                                     {"loadSpeed", 0.25f}}));
        EXPECT_TRUE(prefs->WritesAhead());
        prefs->SetString("money", "2000.5");
        prefs->DeleteKey("loadSpeed");
        ASSERT_TRUE(prefs->Save());
        EXPECT_EQ(prefs_test::FileFormatVersion(File()), 2);
        // One lock held by us alone: no shared-memory file, no journal left from the switch.
        EXPECT_EQ(FilesBeside(),
                  (std::vector<std::string>{"preferences.sqlite", "preferences.sqlite-wal"}));
    }
    EXPECT_EQ(FilesBeside(), std::vector<std::string>{"preferences.sqlite"});
    EXPECT_EQ(prefs_test::FileFormatVersion(File()), 1);
    EXPECT_TRUE(log.errors.empty() && log.others.empty());

    // What an earlier build, or any SQLite, finds in it.
    EXPECT_EQ(prefs_test::QueryFile(File(), "PRAGMA journal_mode"), "delete");
    EXPECT_EQ(prefs_test::QueryFile(File(), "SELECT value FROM preferences WHERE key = 'money'"),
              "2000.5");
    EXPECT_EQ(prefs_test::QueryFile(File(), "SELECT count(*) FROM preferences"), "2");
    EXPECT_EQ(prefs_test::CheckFile(File()), "ok");
}

// The whole point of the log: a save touches nothing but the log, and the commit is one sync of
// it (the first save into an empty log also syncs the log's header).
TEST_F(SqliteWriteAheadTest, ASaveWritesOnlyTheLogAndSyncsItOnce) {
    {
        auto seed = Open();
        for (int i = 0; i < 80; ++i) {
            seed->SetString("key" + std::to_string(i), std::to_string(1.5e15 + i));
        }
        ASSERT_TRUE(seed->Save());
    }
    auto prefs = Open(true);
    ASSERT_TRUE(prefs->WritesAhead());
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("save " + std::to_string(round));
        prefs->SetString("key7", std::to_string(round * 12.5));
        prefs->SetInt("CurLevelIndex", round);
        vfs.ResetCount();
        ASSERT_TRUE(prefs->Save());
        int syncs = 0;
        for (const prefs_test::IoPoint& point : vfs.Trace()) {
            EXPECT_EQ(point.file, "preferences.sqlite-wal") << prefs_test::Describe(point);
            syncs += point.op == IoOp::Sync ? 1 : 0;
        }
        EXPECT_EQ(syncs, round == 1 ? 2 : 1);
    }
}

TEST_F(SqliteWriteAheadTest, TheLogIsCopiedBackIntoTheFileOnceItPassesItsBound) {
    ScratchDir fast("/dev/shm");  // hundreds of saves; a folder in memory syncs at once
    const std::filesystem::path file = fast / "preferences.sqlite";
    const std::filesystem::path log = fast / "preferences.sqlite-wal";
    constexpr std::uintmax_t kFrameBytes = 4096 + 24;
    constexpr std::uintmax_t kBound = SqlitePreferences::kCheckpointPages * kFrameBytes + 32;
    constexpr int kSaves = 3 * SqlitePreferences::kCheckpointPages;

    SqlitePreferences prefs(file);
    std::uintmax_t largest = 0;
    const std::string bytesBefore = prefs_test::ReadAll(file);
    for (int i = 0; i < kSaves; ++i) {
        prefs.SetString("money", std::to_string(1547.72 + i));
        prefs.SetInt("round", i);
        ASSERT_TRUE(prefs.Save()) << i;
        largest = std::max(largest, std::filesystem::file_size(log));
    }
    // Every save adds at least one page to the log: without checkpoints it would hold them all.
    EXPECT_LE(largest, kBound + 4 * kFrameBytes);
    EXPECT_NE(prefs_test::ReadAll(file), bytesBefore);

    ScratchDir crash;
    SqlitePreferences afterAKill(prefs_test::CopyAsAKillLeavesIt(file, crash));
    EXPECT_EQ(afterAKill.Entries(), prefs.Entries());
}

// A second copy of the game on the same save must not write it: it waits a moment for the
// file, then says so, keeps its values in memory and fails every save, while the first copy
// goes on saving. Each copy is a process of its own, as two games would be.
TEST_F(SqliteWriteAheadTest, ASecondCopyOfTheGameIsRefusedAndLeavesTheFileToTheFirst) {
    // The first copy: saves, waits for the second to try, saves again.
    prefs_test::RunningCopy first(File(), "level", 3);
    EXPECT_TRUE(first.FirstSaved());
    {
        LogCatcher log;
        auto second = Open();
        EXPECT_EQ(second->Outcome(), Outcome::InUse);
        EXPECT_FALSE(second->IsPersistent());
        EXPECT_TRUE(second->Entries().empty());
        second->SetInt("level", 1);
        EXPECT_FALSE(second->Save());
        EXPECT_EQ(log.errors.size(), 2u);  // the open, then the save
        for (const std::string& line : log.errors) {
            EXPECT_TRUE(Contains(line, File().string())) << line;
            EXPECT_TRUE(Contains(line, "another running copy of the game")) << line;
        }
    }
    EXPECT_TRUE(first.SaveAgain(4)) << "the first copy could not save after the second tried";

    auto prefs = Open();
    EXPECT_EQ(prefs->Outcome(), Outcome::Opened);
    EXPECT_EQ(prefs->GetInt("level"), 4);
    EXPECT_TRUE(dir.Matching("preferences.sqlite.").empty());
}

}  // namespace
