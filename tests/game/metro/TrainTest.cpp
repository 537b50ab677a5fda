#include <gtest/gtest.h>

#include "MetroWorld.h"

namespace game {
namespace {

using test::MetroWorld;

/// A world whose stations produce no passengers unless a test puts them there, and which
/// counts payments (the money sound plays once per payment). Stations open from the start make
/// one passenger 3 s after initialisation; the world runs past that and clears them, so tests
/// begin a little over 3 s in, with the trains on their way from their first stop.
struct TrainWorld : MetroWorld {
    explicit TrainWorld(const std::vector<std::string>& lines) : MetroWorld(lines) {
        Data().intervalPassager = 1e6f;
        Start();
        Run(3.1);
        for (StationMetro* s : rt.FindComponents<StationMetro>()) {
            s->SetCurPassenger(0);
        }
        Data().SetMoney(190);
        manager->hooks.playMoney.Connect([this] { ++payments; });
    }
    /// Runs until the train has arrived at point `i` of line 0 and begun its stop there.
    bool ArriveAt(TrainMetro& t, std::size_t i, double seconds = 40) {
        return RunUntil([&] { return t.NeedToStop() && Standing(t, 0, i); }, seconds);
    }
    bool FinishStop(TrainMetro& t) {
        return RunUntil([&] { return !t.NeedToStop(); }, 10);
    }
    TrainMetro& OnlyTrain() {
        auto trains = Trains();
        EXPECT_EQ(trains.size(), 1u);
        return *trains.front();
    }
    engine::Vector3 At(std::size_t line, std::size_t i) { return PointAt(line, i).Position(); }
    bool Standing(TrainMetro& t, std::size_t line, std::size_t i) {
        return (t.GetTransform().Position() - At(line, i)).SqrMagnitude() < 1e-8f;
    }
    int payments = 0;
};

TEST(TrainTest, TurnsBackAtTheLastPointAndHeadsForTheOneBefore) {
    TrainWorld w({"A* o B*"});
    TrainMetro& t = w.OnlyTrain();
    ASSERT_TRUE(w.ArriveAt(t, 2));
    ASSERT_TRUE(w.FinishStop(t));
    EXPECT_FALSE(t.forwardDirection);
    EXPECT_EQ(t.CurrentStationNumber(), 1);
}

TEST(TrainTest, TurnsBackBeforeAClosedStationEvenWithOpenPlainPointsAhead) {
    TrainWorld w({"A* o B* o o C"});
    TrainMetro& t = w.OnlyTrain();
    int furthest = 0;
    w.RunUntil(
        [&] {
            furthest = std::max(furthest, t.CurrentStationNumber());
            return false;
        },
        60);
    EXPECT_EQ(furthest, 2);
    EXPECT_GE(w.payments, 4);  // it keeps shuttling between A and B
}

TEST(TrainTest, StaysAtAStationWhoseNextPointIsClosedAndKeepsBoardingThere) {
    TrainWorld w({"A* . B*"});
    TrainMetro& t = w.OnlyTrain();
    StationMetro& a = w.Station(0, 0);
    w.Run(3);
    const int before = w.payments;
    EXPECT_GT(before, 1);
    a.SetCurPassenger(1);
    const double money = w.Data().Money();
    w.Run(3);
    EXPECT_TRUE(w.Standing(t, 0, 0));
    EXPECT_EQ(t.CurrentStationNumber(), 0);
    EXPECT_GT(w.payments, before + 1);  // one stop after another
    EXPECT_DOUBLE_EQ(w.Data().Money(), money + 10);
    EXPECT_EQ(a.CurPassenger(), 0);
}

TEST(TrainTest, AnOnlyOpenStationWithOpenTrackAroundItDoesNotFlipForEver) {
    // Neither direction leads to an open station while both neighbours are open track: the
    // choice of direction would flip without end. The train stands and stops where it is.
    TrainWorld w({"A* o B*", "o X* o"});
    StationMetro& x = w.Station(1, 1);
    x.InitTrain(0);
    ASSERT_EQ(x.TrainsCount(), 1);
    TrainMetro& t = *x.Trains().front();
    EXPECT_EQ(t.CurrentStationNumber(), 1);
    x.SetCurPassenger(1);
    w.Run(5);
    EXPECT_TRUE(w.Standing(t, 1, 1));
    EXPECT_EQ(x.CurPassenger(), 0);
}

TEST(TrainTest, PassesPlainPointsWithoutWaitingOrBeingPaid) {
    TrainWorld w({"A* o o o B*"});
    TrainMetro& t = w.OnlyTrain();
    ASSERT_TRUE(w.ArriveAt(t, 4));
    EXPECT_EQ(w.payments, 0);  // nothing paid on the way from A
    ASSERT_TRUE(w.FinishStop(t));
    const float left = w.rt.Clock().Time();
    EXPECT_EQ(w.payments, 1);
    ASSERT_TRUE(w.ArriveAt(t, 0));
    const float travelled = w.rt.Clock().Time() - left;
    // 8 map units at 0.5 per second. A plain point costs only the frame it is reached in (and
    // each leg may land a frame late on float steps): far less than the 1.1 s of any stop.
    EXPECT_NEAR(travelled, 16.0f, 10.0f / 60.0f);
    EXPECT_EQ(w.payments, 1);
}

TEST(TrainTest, BoardsOneByOneAndStopsExactlyWhenFull) {
    TrainWorld w({"A* o B*"});
    w.Data().MetroLevel = 11;  // 12 seats
    TrainMetro& t = w.OnlyTrain();
    StationMetro& b = w.Station(0, 2);
    ASSERT_TRUE(w.ArriveAt(t, 2));
    b.SetCurPassenger(3);
    const float start = w.rt.Clock().Time();
    ASSERT_TRUE(w.FinishStop(t));
    // 0.3 + 0.2 + 0.6 + 3 × 0.2 seconds; each of the six waits ends on a frame boundary.
    EXPECT_NEAR(w.rt.Clock().Time() - start, 1.7f, 6.5f / 60.0f);
    EXPECT_EQ(t.curLoad, 3);
    EXPECT_EQ(b.CurPassenger(), 0);
    EXPECT_DOUBLE_EQ(w.Data().Money(), 190 + 30);

    // Fewer seats than waiting passengers: boarding ends with the train full.
    StationMetro& a = w.Station(0, 0);
    ASSERT_TRUE(w.ArriveAt(t, 0));
    a.SetCurPassenger(3);
    t.maxLoad = 2;
    ASSERT_TRUE(w.FinishStop(t));
    EXPECT_EQ(t.curLoad, 2);
    EXPECT_EQ(a.CurPassenger(), 1);
    EXPECT_DOUBLE_EQ(w.Data().Money(), 190 + 30 + 20);
}

TEST(TrainTest, AStopWithNobodyWaitingStillPaysZero) {
    TrainWorld w({"A* o B*"});
    TrainMetro& t = w.OnlyTrain();
    StationMetro& b = w.Station(0, 2);
    ASSERT_TRUE(w.ArriveAt(t, 2));
    ASSERT_TRUE(w.FinishStop(t));
    EXPECT_EQ(w.payments, 1);
    EXPECT_DOUBLE_EQ(w.Data().Money(), 190);
    EXPECT_EQ(b.coinEffect->GetComponent<AddMoneyEffect>()->number->text, "");
    EXPECT_TRUE(b.coinEffect->ActiveSelf());
}

TEST(TrainTest, AMetroEvolutionOnTheWayCutsTheSeatsButKeepsThePassengersOnBoard) {
    TrainWorld w({"A* o o o B*"});
    w.Data().MetroLevel = 11;
    TrainMetro& t = w.OnlyTrain();
    ASSERT_TRUE(w.ArriveAt(t, 4));
    w.Station(0, 4).SetCurPassenger(3);
    ASSERT_TRUE(w.FinishStop(t));
    ASSERT_EQ(t.curLoad, 3);
    w.Run(1);
    EXPECT_EQ(t.maxLoad, 12);
    w.Data().MetroLevel = 12;
    w.rt.Tick(MetroWorld::kFrame);
    EXPECT_EQ(t.maxLoad, 1);
    EXPECT_EQ(t.curLoad, 3);
    ASSERT_TRUE(w.ArriveAt(t, 0));
    w.Run(0.4);
    EXPECT_EQ(t.curLoad, 0);  // everyone left at the next stop
}

TEST(TrainTest, SpeedFollowsTheGlobalSpeedAndTheTrainLevel) {
    TrainWorld w({"A* o B*"});
    TrainMetro& t = w.OnlyTrain();
    EXPECT_FLOAT_EQ(t.Speed(), 0.5f);
    t.SetTrainLevel(1);  // SpeedMultiplier 20
    t.SetSpeed();
    EXPECT_FLOAT_EQ(t.Speed(), 0.6f);
    w.manager->hooks.speedModifier.Connect([] { return 3.0f; });
    t.SetSpeed();
    EXPECT_FLOAT_EQ(t.Speed(), 1.8f);
    EXPECT_EQ(t.GetTrainColor(), w.context->upgradeTrainData.TrainColorAt(1));
    t.SetTrainLevel(99);  // a corrupt level stays inside the table
    EXPECT_EQ(t.TrainLevel(), 3);
}

TEST(TrainTest, TwoTrainsSharingAStationNeverTakeMoreThanWaits) {
    TrainWorld w({"A* o B*"});
    StationMetro& a = w.Station(0, 0);
    a.InitTrain(0);  // a second train, also standing at A
    ASSERT_EQ(w.Trains().size(), 2u);
    w.Data().MetroLevel = 11;
    w.Data().intervalPassager = 0.1f;
    w.Data().spreadPercent = 0.0f;
    int lowest = 0;
    ASSERT_TRUE(
        w.RunUntil(
            [&] {
                lowest = std::min({lowest, a.CurPassenger(), w.Station(0, 2).CurPassenger()});
                return false;
            },
            120) == false);
    EXPECT_EQ(lowest, 0);
    EXPECT_GT(w.payments, 10);
}

}  // namespace
}  // namespace game
