// A level file that cannot be read must not move the player to another level or change what is
// saved: the game does not start, and the saved game is exactly as it was.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/headless/Harness.h"
#include "game/economy/EconomyScene.h"
#include "game/metro/GameManager.h"
#include "game/progress/ProgressScene.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/ui/UiKit.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/game/scenes/ContentFiles.h"

namespace game {
namespace {

class BrokenLevelTest : public testing::Test {
protected:
    BrokenLevelTest() {
        for (const char* name : {"GameData", "UpgradeStationData", "UpgradeTrainData"}) {
            files.CopyShipped(std::string("tuning/") + name + ".json");
        }
        for (const char* name :
             {"levels", "harbour", "lakeshore", "millbrook", "highlands", "capital"}) {
            files.CopyShipped(std::string("levels/") + name + ".json");
        }
        engine::Assets::SetRoot(files.Root());
    }
    ~BrokenLevelTest() override { engine::Assets::SetRoot(std::nullopt); }

    /// A player on the last level, with money and a line of it open further than its map.
    static engine::PreferenceTable SavedOnTheLastLevel() {
        engine::PreferenceTable saved;
        saved["CurLevelIndex"] = 4;
        saved["money"] = std::string("5000");
        saved["MetroLevel"] = 7;
        saved["lastSessionDate"] = std::string("2026-12-23T04:00:00Z");
        return saved;
    }

    /// Plays the game on `saved` for a minute and quits; what the store holds afterwards.
    static engine::PreferenceTable PlayAndQuit(const engine::PreferenceTable& saved) {
        TutorialProgress::SetCurrentStep(0);
        engine::HarnessOptions options;
        options.savedPreferences = saved;
        engine::Harness harness(options);
        SampleScene::Register(harness.Rt(), [](engine::Runtime& rt, const MetroParts& metro) {
            const UiKit kit = UiKit::Create(rt);
            EconomyScene::Install(kit, metro);
            ProgressScene::Install(kit, metro);
        });
        harness.Rt().LoadScene(SampleScene::kName);
        harness.RunSeconds(65.0);  // past two autosaves
        harness.Rt().SendApplicationPause(true);
        harness.Rt().SendApplicationQuit();
        return harness.SavedPreferences();
    }

    test::ContentFiles files;
};

TEST_F(BrokenLevelTest, TheSavedGameIsLeftAsItIsWhicheverLevelFileIsBroken) {
    for (const char* broken : {"lakeshore", "harbour", "capital"}) {
        SCOPED_TRACE(broken);
        files.WriteText(std::string("levels/") + broken + ".json", "{ \"name\": ");
        progress_test::ErrorLines errors;
        const engine::PreferenceTable saved = SavedOnTheLastLevel();
        EXPECT_EQ(PlayAndQuit(saved), saved);
        EXPECT_FALSE(errors.With({std::string("assets/levels/") + broken + ".json"}).empty());
        files.CopyShipped(std::string("levels/") + broken + ".json");
    }
    // Mended, the game goes on where the player was.
    const engine::PreferenceTable after = PlayAndQuit(SavedOnTheLastLevel());
    EXPECT_EQ(after.at("CurLevelIndex"), engine::PreferenceValue(4));
    EXPECT_EQ(after.at("MetroLevel"), engine::PreferenceValue(7));
}

}  // namespace
}  // namespace game
