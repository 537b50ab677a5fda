// A second copy of the desktop game on a save that a running copy holds: it refuses to start,
// before any window, and names the file; the running copy keeps saving.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/desktop/DesktopGame.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tests/support/prefs/RunningCopy.h"

namespace desktop {
namespace {

TEST(SaveInUseTest, ASecondCopyOnTheSameSaveDoesNotStart) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rushline-in-use-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    const std::filesystem::path file = dir / "preferences.sqlite";

    prefs_test::RunningCopy playing(file, "CurLevelIndex", 2);
    ASSERT_TRUE(playing.FirstSaved());

    GameOptions options;
    options.dataDir = dir.string();
    testing::internal::CaptureStderr();
    const int status = DesktopGame(options).Run();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, DesktopGame::kExitSaveInUse);
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    EXPECT_NE(said.find("another copy of Rushline"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(dir / "events.sqlite"));

    EXPECT_TRUE(playing.SaveAgain(3)) << "the running copy could no longer save";
    {
        engine::SqlitePreferences after(file);
        EXPECT_EQ(after.GetInt("CurLevelIndex", -1), 3);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace desktop
