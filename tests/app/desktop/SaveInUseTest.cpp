// A second copy of the desktop game on a save that a running copy holds: it refuses to start,
// before any window, and names the file; the running copy keeps saving.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/desktop/DesktopGame.h"
#include "engine/prefs/SqlitePreferences.h"

namespace desktop {
namespace {

TEST(SaveInUseTest, ASecondCopyOnTheSameSaveDoesNotStart) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rushline-in-use-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    const std::filesystem::path file = dir / "preferences.sqlite";

    // The running copy, in its own process: it saves, waits for the word, saves again.
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(toChild[1]);
        close(toParent[0]);
        engine::SqlitePreferences playing(file);
        playing.SetInt("CurLevelIndex", 2);
        char saved = playing.Save() ? 'y' : 'n';
        char go = 0;
        if (write(toParent[1], &saved, 1) != 1 || read(toChild[0], &go, 1) != 1) {
            _exit(1);
        }
        playing.SetInt("CurLevelIndex", 3);
        saved = playing.Save() ? 'y' : 'n';
        _exit(write(toParent[1], &saved, 1) == 1 ? 0 : 1);
    }
    close(toChild[0]);
    close(toParent[1]);
    char answer = 0;
    ASSERT_EQ(read(toParent[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    GameOptions options;
    options.dataDir = dir.string();
    testing::internal::CaptureStderr();
    const int status = DesktopGame(options).Run();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, DesktopGame::kExitSaveInUse);
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    EXPECT_NE(said.find("another copy of Rushline"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(dir / "events.sqlite"));

    const char go = 'g';
    ASSERT_EQ(write(toChild[1], &go, 1), 1);
    EXPECT_EQ(read(toParent[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y') << "the running copy could no longer save";
    int raw = 0;
    waitpid(child, &raw, 0);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    {
        engine::SqlitePreferences after(file);
        EXPECT_EQ(after.GetInt("CurLevelIndex", -1), 3);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace desktop
