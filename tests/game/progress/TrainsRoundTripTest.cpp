// A save followed by a restart gives back the same trains, on the same lines, at the same
// levels, on every shipped level: played through the real purchase paths (stations, seat
// upgrades up to evolution, passenger upgrades, bought and upgraded trains), saved, and loaded
// into a fresh game on the saved store at several points of the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/headless/Harness.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/EconomyScene.h"
#include "game/economy/StationsController.h"
#include "game/economy/UpgradeManager.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/metro/TrainMetro.h"
#include "game/progress/ProgressScene.h"
#include "game/progress/SaveAndLoad.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

constexpr int kShippedLevels = 5;

/// One train as a player sees it: where it was made, the line it runs on, its level.
using Train = std::tuple<std::string, std::string, int>;
/// One station: name, open, level, price, owns trains.
using Station = std::tuple<std::string, bool, int, double, bool>;

struct Picture {
    std::vector<Train> trains;
    std::vector<Station> stations;
};

std::string NameOf(const engine::Component& c) {
    return c.GetGameObject().Name();
}

/// A game on `saved` (a restart of another game when it comes from its store) at `levelIndex`.
class Game {
public:
    Game(int levelIndex, engine::PreferenceTable saved, std::uint64_t seed)
        : harness(Options(levelIndex, std::move(saved), seed)) {
        TutorialProgress::SetCurrentStep(0);
        SampleScene::Register(harness.Rt(), [](engine::Runtime& rt, GameManager& manager) {
            EconomyScene::Install(rt, manager);
            ProgressScene::Install(rt, manager);
        });
        harness.Rt().LoadScene(SampleScene::kName);
        harness.RunFrames(2);
    }
    static engine::HarnessOptions Options(int levelIndex, engine::PreferenceTable saved,
                                          std::uint64_t seed) {
        engine::HarnessOptions o;
        o.randomSeed = seed;
        if (!saved.contains("CurLevelIndex")) {
            saved["CurLevelIndex"] = levelIndex;
        }
        o.savedPreferences = std::move(saved);
        return o;
    }

    Level& CurrentLevel() { return *GameManager::Instance()->CurrentLevel(); }
    GameData& Data() { return GameContext::Of(harness.Rt())->gameData; }
    StationsController& Stations() { return *EconomyControllers::Instance()->StationController(); }
    UpgradeManager& Upgrades() { return *EconomyControllers::Instance()->UpgradeManager(); }

    /// The level's distinct stations, in line order.
    std::vector<StationMetro*> AllStations() {
        std::vector<StationMetro*> out;
        for (LineMetro* line : CurrentLevel().lines) {
            for (Point* p : line->points) {
                StationMetro* s = p->AsStation();
                if (s != nullptr && std::find(out.begin(), out.end(), s) == out.end()) {
                    out.push_back(s);
                }
            }
        }
        return out;
    }

    Picture Look() {
        Picture picture;
        for (StationMetro* s : AllStations()) {
            picture.stations.emplace_back(NameOf(*s), s->IsActive, s->StationLevel(),
                                          s->StationPrice(), s->IsActiveTrain());
            for (const TrainMetro* t : s->Trains()) {
                picture.trains.emplace_back(NameOf(*s), NameOf(*t->Line()), t->TrainLevel());
            }
        }
        std::sort(picture.trains.begin(), picture.trains.end());
        return picture;
    }

    /// Buys up to `count` stations, then spends on seats, passengers and trains: what a player
    /// with money to spare does, through the same calls as the screen's buttons.
    void Play(int count, int round) {
        Data().SetMoney(1e15);
        for (int i = 0; i < count && Stations().NextToBuyStation() != nullptr; ++i) {
            Stations().BuySelectedStation(false);
            harness.RunSeconds(1.0);  // the opening sequence has ended
        }
        while (Data().MetroLevel < 11) {
            Upgrades().UpgradeMetro(false);
        }
        int k = round;
        for (StationMetro* s : AllStations()) {
            if (!s->IsActive) {
                continue;
            }
            ++k;
            if (k % 2 == 0 && !s->IsPassengersMax()) {
                s->UpgradePassengers();
            }
            if (k % 3 != 0) {
                s->BuyTrain();
            }
            if (k % 4 == 0) {
                s->UpgradeTrain();
            }
        }
        harness.RunSeconds(2.0);
        Data().SetMoney(1000.0);
    }

    engine::Harness harness;
};

void ExpectSame(const Picture& before, const Picture& after) {
    EXPECT_EQ(after.trains.size(), before.trains.size());
    EXPECT_EQ(after.trains, before.trains);
    EXPECT_EQ(after.stations, before.stations);
}

class TrainsRoundTripTest : public testing::TestWithParam<int> {};

TEST_P(TrainsRoundTripTest, ARestartGivesBackTheSameTrainsOnTheSameLines) {
    const int levelIndex = GetParam();
    // Sessions of one player: each plays on, saves and ends; the next starts on its store.
    auto game = std::make_unique<Game>(levelIndex, engine::PreferenceTable{}, 7);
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

        game = std::make_unique<Game>(levelIndex, saved, 11 + static_cast<std::uint64_t>(round));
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
        Game game(0, {}, 3);
        game.Play(6, 1);
        game.harness.Rt().SendApplicationQuit();
        saved = game.harness.SavedPreferences();
    }
    // As a version before the train counts wrote it.
    std::erase_if(saved, [](const auto& entry) { return entry.first.ends_with("TrainsOnLine"); });
    Picture older;
    {
        progress_test::ErrorLines errors;
        Game game(0, saved, 5);
        older = game.Look();
        EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
        game.harness.Rt().SendApplicationQuit();
        saved = game.harness.SavedPreferences();
    }
    Game again(0, saved, 9);
    ExpectSame(older, again.Look());
}

}  // namespace
}  // namespace game
