// The statistics live beside the saved game and leave it as it was: the same play, with and
// without them, saves the same keys and values, apart from the "stats." keys of their own.
#include <gtest/gtest.h>

#include <string>

#include "engine/headless/Harness.h"
#include "game/economy/EconomyScene.h"
#include "game/economy/UpgradeScene.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/ProgressScene.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "game/shell/ShellScene.h"
#include "game/ui/UiKit.h"
#include "tests/game/shell/ShellFixture.h"

namespace game {
namespace {

/// The game as GameScenes builds it, but without the statistics.
void RegisterWithoutStats(engine::Runtime& rt) {
    SampleScene::Register(rt, [](engine::Runtime& runtime, const MetroParts& metro) {
        const UiKit kit = UiKit::Create(runtime);
        const EconomyParts economy = EconomyScene::Install(kit, metro);
        const UpgradeParts upgrades = UpgradeScene::Install(kit, metro);
        const ProgressParts progress = ProgressScene::Install(kit, metro);
        ShellScene::Install(kit, metro, economy, upgrades, progress);
    });
}

/// Two minutes of a fresh game left to itself (it saves on its own meanwhile), then closed.
engine::PreferenceTable PlayedAndClosed(bool withStats) {
    TutorialProgress::SetCurrentStep(0);
    AdminPanel::SetAutoMoveCamera(true);
    shelltest::ShellWorld w;
    if (withStats) {
        GameScenes::Register(w.Rt(), {.shell = true});
    } else {
        RegisterWithoutStats(w.Rt());
    }
    w.Rt().LoadScene(SampleScene::kName);
    w.h.RunSeconds(120.0);
    w.Rt().SendApplicationPause(true);
    w.Rt().SendApplicationQuit();
    return w.h.SavedPreferences();
}

TEST(SaveBesideTheStatsTest, TheSavedGameIsTheSameWithAndWithoutTheStatistics) {
    engine::PreferenceTable with = PlayedAndClosed(true);
    const engine::PreferenceTable without = PlayedAndClosed(false);
    int statsKeys = 0;
    for (auto it = with.begin(); it != with.end();) {
        const bool ours = it->first.rfind("stats.", 0) == 0;
        statsKeys += ours ? 1 : 0;
        it = ours ? with.erase(it) : std::next(it);
    }
    EXPECT_GT(statsKeys, 0) << "the statistics were not saved";
    EXPECT_EQ(with, without);
}

}  // namespace
}  // namespace game
