// Closing the level-complete popup starts the next level (economy reset, next index, save) and
// reloads the game scene.
#include "game/shell/WinPopup.h"

#include <gtest/gtest.h>

#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/progress/LevelCompletion.h"
#include "game/progress/SaveAndLoad.h"
#include "game/shell/Popup.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using shelltest::ShellWorld;

/// A game scene of two empty levels with the save, the completion check and the win popup.
class WinGame {
public:
    // The context is a service of the runtime, created once before the load, so its data outlives
    // the scenes. Each build makes a new manager and points it at that same data, which is how the
    // level index set by the popup reaches the next scene.
    WinGame() {
        w.Rt().EmplaceService<game::GameContext>();
        w.Rt().RegisterScene("SampleScene", [this](engine::Runtime& rt, engine::Scene&) {
            ++builds;
            game::GameContext& context = *game::GameContext::Of(rt);
            engine::GameObject* root = rt.CreateObject("GameManager");
            auto* manager = root->AddComponent<game::GameManager>();
            manager->gameData = &context.gameData;
            manager->upgradeStationData = &context.upgradeStationData;
            manager->upgradeTrainData = &context.upgradeTrainData;
            auto* save = root->AddComponent<game::SaveAndLoad>();
            save->GD = &context.gameData;
            root->AddComponent<game::LevelCompletion>()->saveAndLoad = save;
            // The hook fires after this callback has returned, so the lambda copies the pointer
            // instead of referring to the local variable.
            manager->hooks.loadGame.Connect([save] { save->LoadGame(); });
            // The order here gives the level index: First is 0, Second is 1.
            for (const char* name : {"First", "Second"}) {
                auto* level = rt.CreateObject(name)->AddComponent<game::Level>();
                level->name = name;
                level->gameManager = manager;
                level->gameData = &context.gameData;
                manager->levels.push_back(level);
            }
            // The rig holds only plain pointers, so its end with this callback leaves the canvas
            // and popups in the scene.
            shelltest::PopupRig rig(rt);
            rig.Add<game::WinPopup>("Win");
            rig.Wake();
        });
        w.Rt().LoadScene("SampleScene");
        w.h.RunFrames(2);
    }
    game::GameData& Data() { return game::GameContext::Of(w.Rt())->gameData; }

    ShellWorld w;
    int builds = 0;
};

TEST(WinPopupTest, ClosingStartsTheNextLevelAndReloadsTheScene) {
    WinGame g;
    // Kept only to compare addresses after the reload; the object it points to belongs to the old
    // scene and must not be used then.
    game::GameManager* before = game::GameManager::Instance();
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->CurrentLevel()->name, "First");
    // Any sum other than 100 would do: it makes the economy's reset visible in the check below.
    g.Data().SetMoney(5000.0);

    ASSERT_NE(game::Popup::Show<game::WinPopup>(), nullptr);
    ASSERT_TRUE(g.w.h.TapObject("Canvas/Popups/Win/Close"));
    EXPECT_EQ(g.builds, 2);
    EXPECT_EQ(g.Data().curLevelIndex, 1);
    EXPECT_DOUBLE_EQ(g.Data().Money(), 100.0);
    EXPECT_TRUE(g.w.h.Prefs().SuccessfulSaves() > 0);
    EXPECT_FALSE(game::Popup::AnyActive(g.w.Rt()));

    // The rebuilt scene gets a frame to start before its manager is asked for the current level.
    g.w.h.RunFrames(1);
    game::GameManager* after = game::GameManager::Instance();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->CurrentLevel()->name, "Second");
}

TEST(WinPopupTest, TheLastLevelWrapsToTheFirst) {
    WinGame g;
    // With two levels the index goes from 0 to 1, then from 1 back to 0 instead of 2.
    for (int level = 0; level < 2; ++level) {
        // The popup is fetched again each round, because the reload has replaced the one closed
        // before.
        game::Popup::Show<game::WinPopup>()->Close();
        g.w.h.RunFrames(2);
    }
    EXPECT_EQ(g.Data().curLevelIndex, 0);
    EXPECT_EQ(game::GameManager::Instance()->CurrentLevel()->name, "First");
}

// This world has neither a game context nor a manager, so there is no level to move on to. The
// popup must still finish closing and report the missing game with a single error.
TEST(WinPopupTest, WithoutAGameItOnlyCloses) {
    ShellWorld w;
    // Must be in place before the popup closes, or the error would not be counted.
    shelltest::LogCapture log;
    shelltest::PopupRig rig(w.Rt());
    rig.Add<game::WinPopup>("Win");
    rig.Wake();
    game::Popup::Show<game::WinPopup>()->Close();
    w.h.RunFrames(1);
    EXPECT_FALSE(game::Popup::AnyActive(w.Rt()));
    EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
