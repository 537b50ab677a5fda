// The shipped levels played to their end through the purchase controller. A level map can be
// valid and still play badly: a line whose second open station is an interchange belonging (as
// its last line) to another line, and whose open stations are neither big nor owners of trains,
// gets no train until the scene is next loaded, so it earns nothing for the rest of the session.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/headless/Harness.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/EconomyScene.h"
#include "game/economy/StationsController.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/metro/TrainMetro.h"
#include "game/scenes/SampleScene.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

constexpr int kShippedLevels = 5;

/// A level index and a seed of the random source, which picks the station offered next.
using LevelAndSeed = std::tuple<int, std::uint64_t>;

class ShippedLevelsTest : public testing::TestWithParam<LevelAndSeed> {
protected:
    ShippedLevelsTest() : harness(Options()) {}
    static engine::HarnessOptions Options() {
        engine::HarnessOptions options;
        options.randomSeed = std::get<1>(GetParam());
        return options;
    }
    void Start(int levelIndex) {
        SampleScene::Register(harness.Rt(), [](engine::Runtime& rt, const MetroParts& metro) {
            const UiKit kit = UiKit::Create(rt);
            EconomyScene::Install(kit, metro);
        });
        harness.Rt().LoadScene(SampleScene::kName);
        harness.RunFrames(2);
        // The record outlives the scene: the next load opens that level.
        GameContext::Of(harness.Rt())->gameData.curLevelIndex = levelIndex;
        harness.Rt().LoadScene(SampleScene::kName);
        harness.RunFrames(2);
    }
    Level& CurrentLevel() { return *GameManager::Instance()->CurrentLevel(); }
    StationsController& Stations() { return *EconomyControllers::Instance()->StationController(); }

    int OpenStations(const LineMetro& line) {
        int open = 0;
        for (const Point* p : line.points) {
            const StationMetro* s = p->AsStation();
            open += s != nullptr && s->IsActive ? 1 : 0;
        }
        return open;
    }
    int TrainsOn(const LineMetro& line) {
        int trains = 0;
        for (const TrainMetro* t : harness.Rt().FindComponents<TrainMetro>()) {
            trains += t->Line() == &line ? 1 : 0;
        }
        return trains;
    }
    std::set<const StationMetro*> StationSet(bool openOnly) {
        std::set<const StationMetro*> found;
        for (const LineMetro* line : CurrentLevel().lines) {
            for (const Point* p : line->points) {
                const StationMetro* s = p->AsStation();
                if (s != nullptr && (!openOnly || s->IsActive)) {
                    found.insert(s);
                }
            }
        }
        return found;
    }

    engine::Harness harness;
};

TEST_P(ShippedLevelsTest, EveryLineRunsATrainOnceTwoOfItsStationsAreOpen) {
    const int levelIndex = std::get<0>(GetParam());
    Start(levelIndex);
    ASSERT_EQ(GameManager::Instance()->levels.size(), static_cast<std::size_t>(kShippedLevels));
    ASSERT_EQ(&CurrentLevel(),
              GameManager::Instance()->levels[static_cast<std::size_t>(levelIndex)]);
    ASSERT_EQ(StationSet(true).size(), 2u);
    int bought = 0;
    while (Stations().NextToBuyStation() != nullptr) {
        const std::string name = Stations().NextToBuyStation()->GetGameObject().Name();
        Stations().BuySelectedStation(true);
        ++bought;
        harness.RunSeconds(1.0);  // the opening sequence has ended
        for (const LineMetro* line : CurrentLevel().lines) {
            if (OpenStations(*line) >= 2) {
                EXPECT_GT(TrainsOn(*line), 0)
                    << CurrentLevel().LevelName() << ": " << line->GetGameObject().Name()
                    << " has no train after buying " << name << " (purchase " << bought << ")";
            }
        }
    }
    // The offers never ran dry before the level was complete.
    EXPECT_EQ(StationSet(true).size(), StationSet(false).size()) << CurrentLevel().LevelName();
    EXPECT_EQ(bought, static_cast<int>(StationSet(false).size()) - 2);
}

// The order of the offers is random, so each level is played in a few orders. The rule below is
// what makes every order safe.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelsTest,
                         testing::Combine(testing::Range(0, kShippedLevels),
                                          testing::Values<std::uint64_t>(1, 2, 3)));

TEST(ShippedLevelRulesTest, ALineReachedThroughSeveralInterchangesIsTheLineOfEachOfThem) {
    // An interchange opened from another line checks the first trains of its own `Line` only (the
    // last line listing it). A line that can be reached through two interchanges must therefore be
    // that line for each, or its second open station may leave it without a train. The line that
    // starts with two open stations has its train from the start.
    for (int index = 0; index < kShippedLevels; ++index) {
        engine::Harness harness;
        SampleScene::Register(harness.Rt());
        harness.Rt().LoadScene(SampleScene::kName);
        harness.RunFrames(2);
        GameContext::Of(harness.Rt())->gameData.curLevelIndex = index;
        harness.Rt().LoadScene(SampleScene::kName);
        harness.RunFrames(2);
        const Level& level = *GameManager::Instance()->CurrentLevel();
        std::map<const StationMetro*, int> linesOf;
        for (const LineMetro* line : level.lines) {
            for (const Point* p : line->points) {
                if (const StationMetro* s = p->AsStation()) {
                    ++linesOf[s];
                }
            }
        }
        for (const LineMetro* line : level.lines) {
            std::vector<const StationMetro*> interchanges;
            int open = 0;
            for (const Point* p : line->points) {
                if (const StationMetro* s = p->AsStation()) {
                    open += s->IsActive ? 1 : 0;
                    if (linesOf[s] > 1) {
                        interchanges.push_back(s);
                    }
                }
            }
            if (open >= 2 || interchanges.size() < 2) {
                continue;
            }
            for (const StationMetro* s : interchanges) {
                EXPECT_EQ(s->Line, line)
                    << level.LevelName() << ": " << s->GetGameObject().Name()
                    << " belongs to another line than " << line->GetGameObject().Name();
            }
        }
    }
}

TEST(ShippedFirstLevelTest, OffersItsTutorialStationFirst) {
    engine::Harness harness;
    SampleScene::Register(harness.Rt(), [](engine::Runtime& rt, const MetroParts& metro) {
        const UiKit kit = UiKit::Create(rt);
        EconomyScene::Install(kit, metro);
    });
    harness.Rt().LoadScene(SampleScene::kName);
    harness.RunFrames(2);
    const StationMetro* first =
        EconomyControllers::Instance()->StationController()->NextToBuyStation();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->tutorial) << first->GetGameObject().Name();
}

}  // namespace
}  // namespace game
