/*
 * Tests the game manager's life cycle, its start-up sequence and its income estimate. Most tests
 * build a small metro from a text map, connect hooks or subscribe to game data events, and then
 * call Start, which runs the start-up in one frame. Hooks must be connected before that frame to
 * see the start-up steps. The estimate tests change the data afterwards and ask for a new
 * calculation themselves.
 */
#include <gtest/gtest.h>

#include "MetroWorld.h"
#include "engine/core/Log.h"

namespace game {
namespace {

using test::MakeLevel;
using test::MetroWorld;

TEST(GameManagerTest, ALaterManagerDestroysItselfAndTheFirstStaysRegistered) {
    test::ManagerWorld w;
    EXPECT_EQ(GameManager::Instance(), w.manager);
    engine::GameObject* second = w.rt.CreateObject("Second");
    // The new component's pointer is not kept, because the manager and its object are already gone
    // when this call is over; second must not be used after it either.
    second->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), w.manager);
    EXPECT_EQ(w.rt.FindPath("Second"), nullptr);  // destroyed at once outside a frame
}

TEST(GameManagerTest, TheInstanceIsGoneWithItsRuntimeAndAReloadedSceneRegistersAnew) {
    {
        test::ManagerWorld w;
        EXPECT_NE(GameManager::Instance(), nullptr);
    }
    EXPECT_EQ(GameManager::Instance(), nullptr);

    MetroWorld w({"A* o B*"});
    // The world's first scene is built directly, so a builder has to be registered before
    // LoadScene can create the scene by name.
    w.rt.RegisterScene("SampleScene", [](engine::Runtime& rt, engine::Scene&) {
        SampleScene::BuildWith(rt, {MakeLevel({"A* o B*"})});
    });
    w.Start();
    GameManager* first = GameManager::Instance();
    EXPECT_EQ(first, w.manager);
    w.rt.LoadScene("SampleScene");
    // After the reload, first and w.manager refer to the old scene's manager. From here first
    // serves only as an address to compare, and the new manager is reached through Instance.
    GameManager* reloaded = GameManager::Instance();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, first);
    w.Start();
    EXPECT_EQ(w.rt.FindComponents<TrainMetro>().size(), 1u);
    EXPECT_EQ(&reloaded->GameData(), &w.context->gameData);  // the record outlives the scene
}

TEST(GameManagerTest, StartUpRunsItsStepsInOrder) {
    MetroWorld w(
        MetroWorld::Maps{{MakeLevel({"A* o B*"}, "One"), MakeLevel({"C* o D* . E"}, "Two")}});
    std::vector<std::string> steps;
    GameHooks& h = w.manager->hooks;
    h.loadGame.Connect([&] {
        steps.push_back("load");
        // No train exists while the game loads, but one does by the time the station controller is
        // created, so the level is set up between these two hooks.
        EXPECT_TRUE(w.rt.FindComponents<TrainMetro>().empty());
    });
    h.initBonuses.Connect([&] { steps.push_back("bonuses"); });
    h.createControllers.Connect([&] { steps.push_back("controllers"); });
    h.createStationController.Connect([&] {
        steps.push_back("stations");
        EXPECT_EQ(w.rt.FindComponents<TrainMetro>().size(), 1u);  // the level is initialised
    });
    h.setCameraBorder.Connect(
        [&](const engine::Rect&, engine::Vector3) { steps.push_back("camera"); });
    h.trackLevelStarted.Connect([&] { steps.push_back("analytics"); });
    // Connected only to show that it stays out of the start-up frame: "complete" is missing from
    // the expected steps.
    h.checkLevelComplete.Connect([&] { steps.push_back("complete"); });
    w.manager->SetPause(true);
    w.Data().curLevelIndex = 7;  // past the last level: the last one is played

    w.Start();
    EXPECT_EQ(steps, (std::vector<std::string>{"load", "bonuses", "controllers", "stations",
                                               "camera", "analytics"}));
    EXPECT_FALSE(w.manager->Pause());
    EXPECT_EQ(w.rt.Clock().TargetFrameRate(), 60);
    EXPECT_FALSE(engine::Log::Enabled());
    ASSERT_EQ(w.manager->CurrentLevel(), w.manager->levels[1]);
    EXPECT_FALSE(w.manager->levels[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(w.manager->levels[1]->GetGameObject().ActiveSelf());
}

TEST(GameManagerTest, TheEstimateAndTheLevelCheckFollowOnUnscaledTime) {
    MetroWorld w({"A* o B*"});
    int checks = 0;
    int estimates = 0;
    w.manager->hooks.checkLevelComplete.Connect([&] { ++checks; });
    auto sub = w.Data().MoneyPerSecChanged.Subscribe([&] { ++estimates; });
    w.Start();
    // Taken after start-up as a baseline, so that only later recalculations are counted.
    const int afterTrains = estimates;  // a new train recomputes it too
    w.rt.Clock().SetTimeScale(0.0f);
    // With the time scale at zero, only unscaled time can move these timers. The runs add up to
    // 0.45, 0.55, 1.05 and 3.05 seconds after start-up: the estimate comes between the first two,
    // the level check between the next two, and the check does not repeat.
    w.Run(0.45);
    EXPECT_EQ(estimates, afterTrains);
    w.Run(0.1);
    EXPECT_EQ(estimates, afterTrains + 1);
    EXPECT_EQ(checks, 0);
    w.Run(0.5);
    EXPECT_EQ(checks, 1);
    w.Run(2);
    EXPECT_EQ(checks, 1);
}

TEST(GameManagerTest, MoneyPerSecondEstimates) {
    struct Case {
        int extraTrains;
        int metroLevel;
        float speed;
        double estimate;
    };
    // Each train after the first adds 0.8 of the first one's income, and the sum scales with speed
    // over the base speed of 0.5. The last row has three trains: (38.88 + 52) × (1 + 2 × 0.8) =
    // 90.88 × 2.6 = 236.288.
    const Case cases[] = {
        {0, 0, 0.5f, 2.0},     // one train: b = 10 / 5
        {1, 0, 0.5f, 3.6},     // two trains: k = 0.8
        {0, 12, 0.5f, 45.44},  // 12 × 1.62 + 10 × 13 / 5
        {0, 0, 1.0f, 4.0},     // twice the base speed
        {2, 24, 0.5f, (24 * 1.62 + 10 * 26 / 5.0) * 2.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.estimate);
        // A new world for each row keeps extra trains from piling up. The start-up already places
        // one train, so extraTrains come on top of it, at B.
        MetroWorld w({"A* o B* o C*"});
        w.Start();
        for (int i = 0; i < c.extraTrains; ++i) {
            w.Station(0, 2).InitTrain(0);
        }
        w.Data().MetroLevel = c.metroLevel;
        w.Data().speedTrainCurrent = c.speed;
        // The level and speed above are plain fields that raise no event, so the estimate has to
        // be requested.
        w.manager->NewCalcMoneyPerSec();
        EXPECT_NEAR(w.Data().MoneyPerSec(), c.estimate, 1e-9);
    }
}

TEST(GameManagerTest, AnInterchangeCountsItsTrainsOnEachLine) {
    MetroWorld w(std::vector<std::string>{"A* o X*", "X* o B*"});
    w.Start();
    // Line 0's train starts at A; line 1's at X, which both lines list: 1 + 1 + 1 trains.
    w.manager->NewCalcMoneyPerSec();
    // Only two trains run, but the one at X counts once for each line, so the estimate is that of
    // three: 2 × 2.6 = 5.2.
    EXPECT_NEAR(w.Data().MoneyPerSec(), 2.0 * (1 + 2 * 0.8), 1e-9);
}

}  // namespace
}  // namespace game
