/*
 * Checks how the next station for sale is chosen, priced and bought, on small levels built from
 * text patterns. A test adds its lines first and then builds the controller, because construction
 * already makes the first choice from the points it finds. A purchase opens the chosen station,
 * raises the shared price in the game data and moves the choice on. The forced flag passed to a
 * purchase skips the payment but leaves those other effects in place.
 */
#include "game/economy/StationsController.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/PointLine.h"
#include "game/metro/StationMetro.h"
#include "game/metro/UpgradeStationData.h"
#include "game/metro/UpgradeTrainData.h"

namespace game {
namespace {

// A level of hand-made lines ('S' open station, 's' closed, 'P'/'p' plain points), no ticks.
class StationsControllerTest : public ::testing::Test {
protected:
    StationsControllerTest() {
        data.SetMoney(0.0);
        data.openStationBasePrice = data.openStationCurrentPrice = 100.0;
        data.openStationProgression = 1.5;
        manager = runtime.CreateObject("GameManager")->AddComponent<GameManager>();
        manager->gameData = &data;
        manager->upgradeStationData = &stations;
        manager->upgradeTrainData = &trains;
        level = runtime.CreateObject("Level")->AddComponent<Level>();
        manager->levels.push_back(level);
        manager->SetCurrentLevel(level);
    }

    // Builds a line under the level with one child object per character, so indices into the line
    // count plain points as well as stations. An upper-case letter makes the point open: "sppSS"
    // gives a closed station, two closed plain points and two open stations.
    LineMetro* AddLine(std::string_view pattern) {
        engine::GameObject* object = runtime.CreateObject(
            "Line" + std::to_string(level->lines.size()), &level->GetGameObject());
        auto* line = object->AddComponent<LineMetro>();
        line->levelManager = level;
        for (char c : pattern) {
            engine::GameObject* p = runtime.CreateObject("P", object);
            // The cast to unsigned char is needed because tolower and isupper have undefined
            // behaviour for negative char values.
            Point* point = std::tolower(static_cast<unsigned char>(c)) == 's'
                               ? static_cast<Point*>(p->AddComponent<StationMetro>())
                               : p->AddComponent<PointLine>();
            point->IsActive = std::isupper(static_cast<unsigned char>(c)) != 0;
            line->points.push_back(point);
        }
        level->lines.push_back(line);
        return line;
    }
    static StationMetro* At(LineMetro* line, std::size_t i) { return line->points[i]->AsStation(); }

    // Declared before the runtime, so the data and tables outlive the manager that points at them:
    // members are destroyed in reverse order.
    GameData data;
    UpgradeStationData stations{{0, 2, 3}, {{}, {}, {}}, {0, 10, 20}, {1.0f, 1.1f, 1.2f}};
    UpgradeTrainData trains{{2, 3}, {{}, {}}, {0, 10}};
    engine::Runtime runtime;
    GameManager* manager = nullptr;
    Level* level = nullptr;
};

// Rounding is applied at every step and feeds the next price: 225 × 1.5 = 337.5 becomes 338, then
// 507, then 760.5 becomes 761. Rounding halves to even would give 760 there, so the last prices
// tell the two rules apart.
TEST_F(StationsControllerTest, OpeningPricesGrowByTheProgressionRoundedHalfAway) {
    LineMetro* line = AddLine("Sssssss");
    StationsController controller(*manager);
    std::vector<double> paid;
    for (int i = 1; i <= 6; ++i) {
        ASSERT_EQ(controller.NextToBuyStation(), At(line, static_cast<std::size_t>(i)));
        // The price is read before the purchase, which raises it. The station must remember this
        // older value even though the forced purchase charged nothing.
        paid.push_back(data.openStationCurrentPrice);
        controller.BuySelectedStation(true);
        EXPECT_TRUE(At(line, static_cast<std::size_t>(i))->IsActive);
        EXPECT_EQ(At(line, static_cast<std::size_t>(i))->StationPrice(), paid.back());
    }
    EXPECT_EQ(paid, (std::vector<double>{100, 150, 225, 338, 507, 761}));
    EXPECT_EQ(data.openStationCurrentPrice, 1142.0);  // 761 × 1.5 = 1141.5
    EXPECT_EQ(data.openedStationsCount, 6);
    EXPECT_EQ(data.Money(), 0.0);                       // forced: free
    EXPECT_EQ(controller.NextToBuyStation(), nullptr);  // the last one is open
}

TEST_F(StationsControllerTest, APurchaseNeedsTheMoneyAndTakesIt) {
    LineMetro* line = AddLine("Sss");
    StationsController controller(*manager);
    std::vector<double> raised;
    auto sub = data.MoneyChanged.Subscribe([&](double m) { raised.push_back(m); });
    int reported = 0;
    controller.trackStationOpened.Connect([&] { ++reported; });

    data.SetMoney(99.0);
    // Drops what the set-up assignment raised, so the list holds purchase events alone.
    raised.clear();
    controller.BuySelectedStation(false);
    EXPECT_FALSE(At(line, 1)->IsActive);
    EXPECT_EQ(data.openStationCurrentPrice, 100.0);
    EXPECT_EQ(data.openedStationsCount, 0);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(reported, 0);

    // Equality is enough to buy: 100 against a price of 100 leaves 0, with a single money event
    // and a single report.
    data.SetMoney(100.0);  // exactly the price
    raised.clear();
    controller.BuySelectedStation(false);
    EXPECT_TRUE(At(line, 1)->IsActive);
    EXPECT_EQ(data.Money(), 0.0);
    EXPECT_EQ(raised, std::vector<double>{0.0});
    EXPECT_EQ(data.openStationCurrentPrice, 150.0);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(controller.NextToBuyStation(), At(line, 2));
}

TEST_F(StationsControllerTest, TheChoiceIsAnnouncedAndShown) {
    LineMetro* line = AddLine("sSs");
    At(line, 0)->GetGameObject().SetActive(false);
    StationsController controller(*manager);
    int announced = 0;
    // Subscribed after construction, so the first choice is not counted. Either end may have been
    // drawn, and the checks hold for both.
    auto sub = controller.NextToBuyStationChanged.Subscribe([&] { ++announced; });
    StationMetro* chosen = controller.NextToBuyStation();
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->IsNextToBuy());
    EXPECT_TRUE(chosen->GetGameObject().ActiveSelf());

    controller.BuySelectedStation(true);
    EXPECT_EQ(announced, 1);  // the other end is chosen next
    controller.BuySelectedStation(true);
    EXPECT_EQ(controller.NextToBuyStation(), nullptr);
    EXPECT_EQ(announced, 1);  // an empty choice raises nothing
}

// The draw is over stations, not lines. Picking a line first would give the station of the second
// line about 1500 draws and the other two about 750, all outside the accepted 1000 ± 200.
TEST_F(StationsControllerTest, EveryCandidateOfEveryLineIsEquallyLikely) {
    LineMetro* a = AddLine("sSs");
    LineMetro* b = AddLine("Ss");
    const std::vector<StationMetro*> candidates = {At(a, 0), At(a, 2), At(b, 1)};
    StationsController controller(*manager);
    std::map<StationMetro*, int> picks;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) {
        // Clears the mark left by the previous draw, so all three stations start each draw alike.
        for (StationMetro* s : candidates) {
            s->SetIsNextToBuy(false);
        }
        controller.SetNextStation();
        ++picks[controller.NextToBuyStation()];
    }
    ASSERT_EQ(picks.size(), 3u);
    for (StationMetro* s : candidates) {
        EXPECT_NEAR(picks[s], draws / 3, draws / 15);
    }
}

TEST_F(StationsControllerTest, NothingIsOfferedWhilePausedAndAStrayPurchaseCostsNothing) {
    AddLine("Sss");
    // Paused before the controller exists, so its first choice is already held back. The money set
    // below covers the price ten times over, which leaves the missing choice as the reason nothing
    // is bought.
    manager->SetPause(true);
    StationsController controller(*manager);
    EXPECT_EQ(controller.NextToBuyStation(), nullptr);
    data.SetMoney(1000.0);
    controller.BuySelectedStation(false);
    controller.BuySelectedStation(true);
    EXPECT_EQ(data.Money(), 1000.0);
    EXPECT_EQ(data.openStationCurrentPrice, 100.0);
    EXPECT_EQ(data.openedStationsCount, 0);
}

TEST_F(StationsControllerTest, ARetryFindsAStationTheLastRefreshLeftOut) {
    // The open track reaches the first station only after three refreshes, one plain point
    // per refresh: with choices made only at purchases the level could never be finished.
    LineMetro* line = AddLine("sppSS");
    // Construction is the first refresh and opens the plain point at index 2. The first retry
    // opens index 1 and still finds no station, hence false; the second reaches the station at
    // index 0 and returns true.
    StationsController controller(*manager);
    EXPECT_EQ(controller.NextToBuyStation(), nullptr);
    EXPECT_FALSE(controller.RetryChoice());
    EXPECT_TRUE(controller.RetryChoice());
    EXPECT_EQ(controller.NextToBuyStation(), At(line, 0));
    EXPECT_FALSE(controller.RetryChoice());  // a station is chosen: nothing to do
    EXPECT_EQ(controller.NextToBuyStation(), At(line, 0));

    controller.BuySelectedStation(true);
    EXPECT_FALSE(controller.RetryChoice());  // every station is open
    manager->SetPause(true);
    EXPECT_FALSE(controller.RetryChoice());
}

}  // namespace
}  // namespace game
