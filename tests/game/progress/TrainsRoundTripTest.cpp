// A save followed by a restart gives back the same trains, on the same lines, at the same
// levels, on every shipped level: played through the real purchase paths (stations, seat
// upgrades up to evolution, passenger upgrades, bought and upgraded trains), saved, and loaded
// into a fresh game on the saved store at several points of the level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/progress/SaveAndLoad.h"
#include "tests/game/progress/PlayedGame.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

constexpr int kShippedLevels = 5;

using progress_test::Picture;
using progress_test::PlayedGame;

void ExpectSame(const Picture& before, const Picture& after) {
    EXPECT_EQ(after.trains.size(), before.trains.size());
    EXPECT_EQ(after.trains, before.trains);
    EXPECT_EQ(after.stations, before.stations);
}

class TrainsRoundTripTest : public testing::TestWithParam<int> {};

TEST_P(TrainsRoundTripTest, ARestartGivesBackTheSameTrainsOnTheSameLines) {
    const int levelIndex = GetParam();
    // Sessions of one player: each plays on, saves and ends; the next starts on its store.
    auto game = std::make_unique<PlayedGame>(levelIndex, engine::PreferenceTable{}, 7);
    ASSERT_EQ(&game->CurrentLevel(),
              GameManager::Instance()->levels[static_cast<std::size_t>(levelIndex)]);
    const int stations = static_cast<int>(game->AllStations().size()) - 2;
    // Early, half way, and with one station left to buy.
    const int steps[] = {2, stations / 2 - 2, stations - 1 - stations / 2};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message()
                     << game->CurrentLevel().LevelName() << ", session " << round + 2);
        game->Play(std::max(steps[round], 0), round);
        const Picture before = game->Look();
        ASSERT_FALSE(before.trains.empty());
        game->harness.Rt().SendApplicationQuit();
        engine::PreferenceTable saved = game->harness.SavedPreferences();
        game.reset();

        game =
            std::make_unique<PlayedGame>(levelIndex, saved, 11 + static_cast<std::uint64_t>(round));
        ExpectSame(before, game->Look());
        // What it saves again is what it loaded.
        game->harness.Rt().FindComponent<SaveAndLoad>()->SaveLevel();
        engine::PreferenceTable again = game->harness.SavedPreferences();
        again.erase("lastSessionDate");
        saved.erase("lastSessionDate");
        EXPECT_EQ(again, saved);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, TrainsRoundTripTest, testing::Range(0, kShippedLevels));

TEST(TrainsRoundTripOlderSave, ASaveWithoutTrainCountsLoadsAsBeforeAndIsKeptFromThen) {
    engine::PreferenceTable saved;
    {
        PlayedGame game(0, {}, 3);
        game.Play(6, 1);
        game.harness.Rt().SendApplicationQuit();
        saved = game.harness.SavedPreferences();
    }
    // As a version before the train counts wrote it.
    std::erase_if(saved, [](const auto& entry) { return entry.first.ends_with("TrainsOnLine"); });
    Picture older;
    {
        progress_test::ErrorLines errors;
        PlayedGame game(0, saved, 5);
        older = game.Look();
        EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
        game.harness.Rt().SendApplicationQuit();
        saved = game.harness.SavedPreferences();
    }
    PlayedGame again(0, saved, 9);
    ExpectSame(older, again.Look());
}

}  // namespace
}  // namespace game
