// The shelves of backups: newest first, the oldest beyond the number kept removed only after a
// new one is whole, numbers that keep growing across restarts, a failed write that leaves what
// was kept, and the files beside the store that are not backups left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/FileBackups.h"
#include "engine/prefs/MemoryBackups.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace {

using engine::PreferencesBackups;
using prefs_test::ScratchDir;

std::vector<std::string> Texts(const PreferencesBackups& shelf) {
    std::vector<std::string> texts;
    for (const auto& backup : shelf.List()) {
        texts.push_back(backup.text);
    }
    return texts;
}

std::vector<std::uint64_t> Numbers(const PreferencesBackups& shelf) {
    std::vector<std::uint64_t> numbers;
    for (const auto& backup : shelf.List()) {
        numbers.push_back(backup.number);
    }
    return numbers;
}

// Both shelves keep the same promises.
class ShelfTest : public ::testing::TestWithParam<bool> {
protected:
    std::unique_ptr<PreferencesBackups> Make() {
        if (GetParam()) {
            return std::make_unique<engine::FileBackups>(dir.Path());
        }
        return std::make_unique<engine::MemoryBackups>();
    }
    ScratchDir dir;
};

TEST_P(ShelfTest, KeepsTheNewestFirstAndDropsTheOldestBeyondTheCount) {
    auto shelf = Make();
    EXPECT_TRUE(shelf->List().empty());
    for (int i = 1; i <= 7; ++i) {
        ASSERT_TRUE(shelf->Add("save " + std::to_string(i), 5));
    }
    EXPECT_EQ(Texts(*shelf),
              (std::vector<std::string>{"save 7", "save 6", "save 5", "save 4", "save 3"}));
    EXPECT_EQ(Numbers(*shelf), (std::vector<std::uint64_t>{7, 6, 5, 4, 3}));
    ASSERT_TRUE(shelf->Add("save 8", 2));  // a smaller count trims the rest
    EXPECT_EQ(Texts(*shelf), (std::vector<std::string>{"save 8", "save 7"}));
    ASSERT_TRUE(shelf->Add("save 9", 0));  // never fewer than the new one
    EXPECT_EQ(Texts(*shelf), (std::vector<std::string>{"save 9"}));
}

INSTANTIATE_TEST_SUITE_P(Shelves, ShelfTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Files" : "Memory"; });

TEST(FileBackupsTest, ARestartedGameFindsThemAndNumbersOnFromTheNewest) {
    ScratchDir dir;
    {
        engine::FileBackups shelf(dir.Path());
        ASSERT_TRUE(shelf.Add("first", 5));
        ASSERT_TRUE(shelf.Add("second", 5));
    }
    engine::FileBackups again(dir.Path());
    ASSERT_TRUE(again.Add("third", 5));
    EXPECT_EQ(Texts(again), (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(Numbers(again), (std::vector<std::uint64_t>{3, 2, 1}));
    EXPECT_EQ(prefs_test::ReadAll(dir / "preferences-backup-3.txt"), "third");
}

TEST(FileBackupsTest, OtherFilesAndLeftoversOfACrash) {
    ScratchDir dir;
    std::ofstream(dir / "preferences.sqlite") << "the store";
    std::ofstream(dir / "preferences-backup-x.txt") << "not ours";
    std::ofstream(dir / "preferences-backup-4.txt.partial") << "torn by a power cut";
    engine::FileBackups shelf(dir.Path());
    EXPECT_TRUE(shelf.List().empty()) << "a partial file is no backup";
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(shelf.Add("kept", 1));
    }
    EXPECT_EQ(prefs_test::ReadAll(dir / "preferences.sqlite"), "the store");
    EXPECT_EQ(prefs_test::ReadAll(dir / "preferences-backup-x.txt"), "not ours");
    EXPECT_FALSE(std::filesystem::exists(dir / "preferences-backup-4.txt.partial"));
    EXPECT_EQ(dir.Matching("preferences-backup-").size(), 2u) << "one backup and the stranger";
}

TEST(FileBackupsTest, AFailedWriteKeepsWhatWasThereAndSaysSo) {
    ScratchDir dir;
    engine::FileBackups shelf(dir.Path());
    ASSERT_TRUE(shelf.Add("good", 1));
    // The next backup's name is taken by a folder, as a full disk or a stray copy would block it.
    std::filesystem::create_directory(dir / "preferences-backup-2.txt.partial");
    std::filesystem::create_directory(dir / "preferences-backup-2.txt.partial" / "x");
    prefs_test::LogCatcher log;
    EXPECT_FALSE(shelf.Add("newer", 1));
    EXPECT_EQ(Texts(shelf), (std::vector<std::string>{"good"}));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(prefs_test::Contains(log.errors[0], "no backup could be kept"));
}

TEST(MemoryBackupsTest, AFailedAddKeepsWhatWasThere) {
    engine::MemoryBackups shelf;
    ASSERT_TRUE(shelf.Add("good", 1));
    shelf.FailNextAdds(1);
    EXPECT_FALSE(shelf.Add("newer", 1));
    EXPECT_EQ(Texts(shelf), (std::vector<std::string>{"good"}));
}

}  // namespace
