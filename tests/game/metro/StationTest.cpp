/*
 * Runs stations in small worlds built from map strings and checks prices, purchases, passenger
 * production, opening and appearance. In a map a letter is a station, * marks it open, ^ marks it
 * big, o is an open plain point and . a closed one; Station(line, i) counts points, so stations
 * sit at 0, 2 and 4. Tests place tables and restored levels before Start(), which initialises the
 * stations, and then advance the clock with Tick, Run or RunUntil. Hooks record the calls that
 * leave the station.
 */
#include <gtest/gtest.h>

#include "MetroWorld.h"
#include "engine/world/TapCollider.h"

namespace game {
namespace {

using test::MetroWorld;

TEST(StationTest, AStationOpenFromTheStartCountsAPriceOf100OnceAPriceIsAskedFor) {
    MetroWorld w({"A* o B*^ . C"});
    w.Start();
    StationMetro& a = w.Station(0, 0);
    StationMetro& b = w.Station(0, 2);
    // Has to be read first: asking for an upgrade price below is what replaces the 0 with 100.
    EXPECT_EQ(a.StationPrice(), 0.0);
    EXPECT_EQ(a.UpgradePassengerPrice(), 100.0 * 2);  // level 0: multiplier[1]
    EXPECT_EQ(a.StationPrice(), 100.0);
    EXPECT_EQ(b.StationLevel(), 1);                   // big: starts at level 1
    EXPECT_EQ(b.UpgradePassengerPrice(), 100.0 * 4);  // multiplier[2]
    EXPECT_EQ(b.BuyTrainPrice(), 100.0 * 3);          // TrainUpgradeMultiplier[0]
    // A closed station takes the same default when asked: 100 × 3 = 300.
    EXPECT_EQ(w.Station(0, 4).BuyTrainPrice(), 300.0);
    EXPECT_EQ(w.Station(0, 4).StationPrice(), 100.0);
}

TEST(StationTest, ABigStationStartsAtLevelOneWithItsTableScale) {
    MetroWorld w({"A*^ o B* . C^"});
    w.Start();
    // Point 0 is open and point 4 closed, so the starting level depends on being big, not on being
    // open.
    for (std::size_t i : {0u, 4u}) {
        StationMetro& s = w.Station(0, i);
        EXPECT_TRUE(s.IsBigStation());
        EXPECT_EQ(s.StationLevel(), 1);
        EXPECT_FLOAT_EQ(s.GetTransform().LocalScale().x, 1.2f);  // StationScale[1]
    }
    EXPECT_FALSE(w.Station(0, 2).IsBigStation());
    EXPECT_FLOAT_EQ(w.Station(0, 2).GetTransform().LocalScale().x, 1.0f);
}

TEST(StationTest, AnInterchangeInitialisedTwiceReadsTheScaleTheFirstInitialisationSet) {
    // X stands on both lines, so it is initialised once for each. The level is set before Start()
    // so that both passes meet it; applying the scale on top of itself would give 1.3 × 1.3 = 1.69
    // instead of 1.3.
    MetroWorld w(std::vector<std::string>{"A* o X*", "B . X* . C"});
    StationMetro& x = w.Station(0, 2);
    x.SetStationLevel(2);  // as a save would restore it: StationScale[2] = 1.3
    w.Start();
    EXPECT_EQ(x.StationLevel(), 2);
    EXPECT_TRUE(x.IsBigStation());
    EXPECT_FLOAT_EQ(x.GetTransform().LocalScale().x, 1.3f);
}

TEST(StationTest, PurchasesFollowTheMetroLevelTheTablesAndTheMoney) {
    MetroWorld w({"A* o B* . C"});
    w.Start();
    StationMetro& b = w.Station(0, 2);  // no train yet (the line's train is at A)
    // Enough for every purchase below, so the refusals up to the last block come from the level
    // rules and not from lack of money.
    w.Data().SetMoney(1e6);

    // Before metro level 11 nothing can be bought.
    w.Data().MetroLevel = 10;
    b.UpgradePassengers();
    b.BuyTrain();
    EXPECT_EQ(b.StationLevel(), 0);
    EXPECT_EQ(b.TrainsCount(), 0);
    EXPECT_EQ(w.Data().Money(), 1e6);

    // Evolved: a train only at a station of level 1 or more.
    w.Data().MetroLevel = 11;
    EXPECT_FALSE(b.CanBuyTrain());
    b.BuyTrain();
    EXPECT_EQ(b.TrainsCount(), 0);
    b.UpgradePassengers();  // 100 × 2
    EXPECT_EQ(b.StationLevel(), 1);
    EXPECT_EQ(w.Data().Money(), 1e6 - 200);
    EXPECT_TRUE(b.CanBuyTrain());
    b.BuyTrain();  // 100 × 3
    EXPECT_EQ(b.TrainsCount(), 1);
    EXPECT_TRUE(b.IsActiveTrain());
    EXPECT_EQ(w.Data().Money(), 1e6 - 500);
    // One train is the limit for buying; from here on the station's train can only be upgraded.
    EXPECT_FALSE(b.CanBuyTrain());

    // Train upgrades: every train of the station, price from the first train's level.
    EXPECT_EQ(b.UpgradeTrainPrice(), 100.0 * 5);
    b.UpgradeTrain();
    EXPECT_EQ(b.TrainLevel(), 1);
    EXPECT_EQ(w.Data().Money(), 1e6 - 1000);
    // Raising to the maximum directly is free: the balance stays at 1e6 - 1000 through this call
    // and through the refused upgrade after it. The same holds for the station level below.
    b.UpgradeTrainLevelToMax();
    EXPECT_TRUE(b.IsTrainMax());
    EXPECT_EQ(b.UpgradeTrainPrice(), 0.0);
    b.UpgradeTrain();
    EXPECT_EQ(w.Data().Money(), 1e6 - 1000);
    b.SetTrainLevel(0);
    EXPECT_EQ(b.TrainLevel(), 0);

    // At the last level the passenger upgrade costs 0 and is refused.
    b.UpgradeStationLevelToMax();
    EXPECT_EQ(b.StationLevel(), 4);
    EXPECT_TRUE(b.IsPassengersMax());
    EXPECT_EQ(b.UpgradePassengerPrice(), 0.0);
    b.UpgradePassengers();
    EXPECT_EQ(b.StationLevel(), 4);
    EXPECT_EQ(w.Data().Money(), 1e6 - 1000);

    // Money short: refused silently.
    w.Data().SetMoney(10);
    w.Station(0, 0).UpgradePassengers();
    EXPECT_EQ(w.Station(0, 0).StationLevel(), 0);
    EXPECT_EQ(w.Data().Money(), 10);
}

TEST(StationTest, PassengersAppearAtTheirIntervalUpToTheSeats) {
    MetroWorld w({"A* . B*"});  // the train cannot leave A: B only produces
    w.Data().MetroLevel = 3;    // 4 seats
    w.Start();
    StationMetro& b = w.Station(0, 2);
    const float initialised = w.rt.Clock().Time();
    EXPECT_FLOAT_EQ(b.NextPassengerTime(), initialised + 3.0f);
    std::vector<float> arrivals;
    int last = 0;
    // The condition returns false on purpose, so the whole 30 seconds run. Four arrivals need at
    // most about 3 + 3 × 3 = 12 seconds, which leaves ample time for a wrong fifth one to show up.
    w.RunUntil(
        [&] {
            if (b.CurPassenger() != last) {
                arrivals.push_back(w.rt.Clock().Time());
                last = b.CurPassenger();
            }
            return false;
        },
        30);
    ASSERT_EQ(arrivals.size(), 4u);  // then full: the count stays at the seats
    EXPECT_EQ(b.CurPassenger(), 4);
    EXPECT_NEAR(arrivals[0] - initialised, 3.0f, 2.0f / 60.0f);
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        const float gap = arrivals[i] - arrivals[i - 1];
        // The longest gap is 1.2 + 150 % of 1.2 = 3.0 seconds. The slack is there because an
        // arrival is only noticed on a frame.
        EXPECT_GE(gap, 1.2f - 1e-3f);  // interval 1.2 plus up to 150 %
        EXPECT_LE(gap, 3.0f + 2.0f / 60.0f);
    }
    EXPECT_GT(b.NextPassengerTime(), w.rt.Clock().Time() - 0.01f);  // full, still drawing times
}

TEST(StationTest, AMetroEvolutionCutsAFullStationToTheNewSeats) {
    MetroWorld w({"A* . B*"});
    w.Data().MetroLevel = 11;
    w.Start();
    StationMetro& b = w.Station(0, 2);
    // Seats follow the level within its stage of twelve: level 11 has 11 + 1 = 12, and level 12
    // starts again at 1. The first tick shows that a station exactly full is left alone, the
    // second that the surplus is dropped.
    b.SetCurPassenger(12);
    w.rt.Tick(MetroWorld::kFrame);
    EXPECT_EQ(b.CurPassenger(), 12);
    w.Data().MetroLevel = 12;
    w.rt.Tick(MetroWorld::kFrame);
    EXPECT_EQ(b.MaxSeat(), 1);
    EXPECT_EQ(b.CurPassenger(), 1);
}

TEST(StationTest, OpeningTheSecondStationOfALineCreatesTheTrainsOfItsBigStations) {
    struct Case {
        const char* line;
        std::size_t opened;
        std::vector<std::size_t> trainsAt;
    };
    const std::vector<Case> cases = {
        {"A*^ o B . C", 2, {0}},
        {"A*^ o B^ . C", 2, {0, 2}},
        {"A* o B . C", 2, {}},  // neither big nor owning trains: trains come at the next load
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        MetroWorld w({c.line});
        w.Start();
        // With a single open station the line has no train yet, so the trains found below come
        // from the opening.
        ASSERT_TRUE(w.Trains().empty());
        w.PointAt(0, 1).IsActive = true;
        // No frame runs after this call, so the trains must exist at once and not when the opening
        // animation ends. They carry the passenger colour of the station just opened, even when
        // they stand at another one.
        w.Station(0, c.opened).ActivationStart(150);
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < 5; i += 2) {
            if (w.Station(0, i).TrainsCount() > 0) {
                at.push_back(i);
                EXPECT_EQ(w.Station(0, i).Trains()[0]->PassengerColor(),
                          w.Station(0, c.opened).GetPassengerColor());
            }
        }
        EXPECT_EQ(at, c.trainsAt);
    }
}

TEST(StationTest, TheOpeningAnimationEndsWithActivationAndItsCalls) {
    MetroWorld w({"A* o B* . C"});
    std::vector<std::string> calls;
    GameHooks& h = w.manager->hooks;
    h.unZoomCamera.Connect([&] { calls.push_back("unzoom"); });
    h.checkLevelComplete.Connect([&] { calls.push_back("complete"); });
    h.showInterstitial.Connect(
        [&](std::string_view p) { calls.push_back(std::string("inter ") + std::string(p)); });
    h.playOpenStation.Connect([&] { calls.push_back("sound"); });
    h.vibrate.Connect([&] { calls.push_back("vibrate"); });
    w.Start();
    w.Run(1.5);  // past the start-up's delayed level check
    // The hooks were connected before Start(), so calls made during start-up are already in the
    // list and would spoil the comparison of order.
    calls.clear();

    StationMetro& c = w.Station(0, 4);
    w.PointAt(0, 3).IsActive = true;
    c.SetIsNextToBuy(true);
    c.tutorial = true;
    c.PerspectiveShow();
    EXPECT_TRUE(c.tutorialAnim->ActiveSelf());
    // One above the limit of five, so the interstitial belongs in the expected calls.
    w.Data().openedStationsCount = 6;
    c.ActivationStart(225);
    EXPECT_FALSE(c.tutorialAnim->ActiveSelf());
    EXPECT_TRUE(c.IsActive);
    EXPECT_EQ(c.StationPrice(), 225);
    EXPECT_FLOAT_EQ(c.GetTransform().LocalScale().x, 0.2f);
    EXPECT_TRUE(c._unlockEffect->GetGameObject().ActiveSelf());

    c.SetCurPassenger(5);  // whatever the per-frame steps do meanwhile is cleared at the end
    // The two runs bracket the end of the animation between 0.55 and 0.65 seconds. Until then no
    // hook may fire, although the station already counts as active.
    w.Run(0.55);
    EXPECT_TRUE(calls.empty());
    w.Run(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"unzoom", "complete", "inter open_station", "sound",
                                               "vibrate"}));
    EXPECT_EQ(c.CurPassenger(), 0);
    EXPECT_FLOAT_EQ(c.GetTransform().LocalScale().x, 1.0f);
    // Production restarts from the end of the animation, with the first passenger due about 2
    // seconds later. The tolerance covers the end falling anywhere within the last run.
    EXPECT_NEAR(c.NextPassengerTime() - w.rt.Clock().Time(), 2.0f, 0.1f);
}

TEST(StationTest, NoInterstitialUntilMoreThanFiveStationsWereBought) {
    MetroWorld w({"A* o B* . C"});
    int inter = 0;
    w.manager->hooks.showInterstitial.Connect([&](std::string_view) { ++inter; });
    w.Start();
    w.Data().openedStationsCount = 5;
    w.Station(0, 4).ActivationStart(100);
    // Longer than the opening animation, so a count of 0 means the call was withheld and not that
    // it is still to come.
    w.Run(1);
    EXPECT_EQ(inter, 0);
}

TEST(StationTest, AClosedStationIsShownOnlyWhileOfferedAndThenHalfTransparent) {
    MetroWorld w({"A* o B* . C"});
    w.Start();
    StationMetro& c = w.Station(0, 4);
    // The per-frame step hides a closed station that is not on offer. After PerspectiveShow the
    // same step must leave it visible, drawn in the line colour at half alpha.
    w.rt.Tick(MetroWorld::kFrame);
    EXPECT_FALSE(c.GetGameObject().ActiveSelf());
    c.PerspectiveShow();
    c.GetGameObject().SetActive(true);  // as the purchase controller does
    w.rt.Tick(MetroWorld::kFrame);
    EXPECT_TRUE(c.GetGameObject().ActiveSelf());
    EXPECT_EQ(c.CurrentSkin()->spriteColor->color, w.Line(0).lineColor.WithAlpha(0.5f));
}

TEST(StationTest, ALevelChangeRecoloursTheSeatsAndAnimatesToTheNewScale) {
    MetroWorld w({"A* . B*"});
    w.Start();
    StationMetro& b = w.Station(0, 2);
    b.SetStationLevel(3);
    // Sampled in mid-animation: a plain growth to 1.4 would never exceed it, so this pins the
    // overshoot before the scale settles.
    w.Run(0.3);
    EXPECT_GT(b.GetTransform().LocalScale().x, 1.4f);  // on the way up to 1.1 × 1.4
    w.Run(0.5);
    EXPECT_FLOAT_EQ(b.GetTransform().LocalScale().x, 1.4f);
    EXPECT_EQ(b.GetPassengerColor(), w.context->upgradeStationData.PassengerColorAt(3));
    b.SetStationLevel(42);  // a corrupt level stays inside the table
    EXPECT_EQ(b.StationLevel(), 4);
}

TEST(StationTest, ATapOpensTheUpgradePanelForThatStation) {
    MetroWorld w({"A* . B*"});
    StationMetro* tapped = nullptr;
    w.manager->hooks.showStationUpgrade.Connect([&](StationMetro& s) { tapped = &s; });
    w.Start();
    // Raised directly, without any input handling. Comparing addresses makes sure that the hook
    // receives the tapped station itself.
    w.Station(0, 2).GetComponent<engine::TapCollider>()->onTap.Raise();
    EXPECT_EQ(tapped, &w.Station(0, 2));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(StationTest, WithASingleTrainLevelATrainCanBeBoughtButNeverUpgraded) {
    test::MetroWorld w({"A* o B* . C"});
    // Replaced before Start(), so the world initialises with it. With one entry level 0 is already
    // the last: the purchase still uses entry 0 (100 × 3 = 300), while an upgrade would need an
    // entry 1 that does not exist.
    w.context->upgradeTrainData = UpgradeTrainData({3}, {engine::Color::Black()}, {0});
    w.Start();
    StationMetro& b = w.Station(0, 2);
    w.Data().MetroLevel = 11;
    w.Data().SetMoney(1e4);
    b.SetStationLevel(1);
    b.BuyTrain();
    ASSERT_EQ(b.TrainsCount(), 1);
    EXPECT_TRUE(b.IsTrainMax());
    EXPECT_EQ(b.UpgradeTrainPrice(), 0.0);
    const double money = w.Data().Money();
    b.UpgradeTrain();
    EXPECT_EQ(b.TrainLevel(), 0);
    EXPECT_EQ(w.Data().Money(), money);
}

}  // namespace
}  // namespace game
