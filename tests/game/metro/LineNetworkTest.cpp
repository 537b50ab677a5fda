#include <gtest/gtest.h>

#include "MetroWorld.h"
#include "engine/world/SpriteRenderer.h"
#include "game/metro/Utils.h"

namespace game {
namespace {

using test::MetroWorld;

std::vector<StationMetro*> Refresh(MetroWorld& w, std::size_t line = 0) {
    return w.Line(line).RefreshLine();
}

bool Visible(PointLine& p) {
    return p.SpriteRenderer()->Enabled();
}

TEST(LineNetworkTest, TrainsAtInitialisationNeedTwoOpenStationsOnTheLine) {
    struct Case {
        const char* line;
        std::size_t trains;
        int at;  // point index of the train's start
    };
    const Case cases[] = {
        {"A* o B . C", 0, -1},  // one open station
        {"A . B* o C*", 1, 2},  // at the first open station in line order
        {"A* o B* o C*", 1, 0},
        {"A . B . C", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        MetroWorld w({c.line});
        w.Start();
        const auto trains = w.Trains();
        ASSERT_EQ(trains.size(), c.trains);
        if (c.trains == 1) {
            EXPECT_EQ(w.Station(0, static_cast<std::size_t>(c.at)).TrainsCount(), 1);
            EXPECT_TRUE(w.Station(0, static_cast<std::size_t>(c.at)).IsActiveTrain());
        }
    }
}

TEST(LineNetworkTest, SavedTrainOwnersEachGetATrainOfTheirStartLevel) {
    MetroWorld w({"A* o B* o C*"});
    w.Station(0, 2).SetIsActiveTrain(true);
    w.Station(0, 2).TrainStartLevel = 2;
    w.Station(0, 4).SetIsActiveTrain(true);
    w.Start();
    EXPECT_EQ(w.Station(0, 0).TrainsCount(), 0);  // an owner exists, so no default train
    ASSERT_EQ(w.Station(0, 2).TrainsCount(), 1);
    EXPECT_EQ(w.Station(0, 2).Trains()[0]->TrainLevel(), 2);
    EXPECT_EQ(w.Station(0, 4).TrainsCount(), 1);
}

TEST(LineNetworkTest, WhilePausedRefreshChangesNothing) {
    MetroWorld w({"A . B* o C* . D"});
    w.Start();
    w.manager->SetPause(true);
    EXPECT_TRUE(Refresh(w).empty());
    EXPECT_TRUE(w.Line(0).lineList.empty());
    EXPECT_FALSE(w.PointAt(0, 1).IsActive);
    EXPECT_FALSE(w.PointAt(0, 5).IsActive);
    w.manager->SetPause(false);
    const auto offered = Refresh(w);
    ASSERT_EQ(offered.size(), 1u);  // D; A is not touching yet and is hidden
    EXPECT_EQ(offered[0], &w.Station(0, 6));
}

TEST(LineNetworkTest, SegmentsJoinOpenStationsPointByPointAndAreNeverDuplicated) {
    MetroWorld w({"A* B* o o C*"});
    w.Start();
    Refresh(w);
    auto& segments = w.Line(0).lineList;
    ASSERT_EQ(segments.size(), 4u);  // A-B direct, then B-o, o-o, o-C
    const engine::Vector3 expected[][2] = {{{0, 0, 0}, {2, 0, 0}},
                                           {{6, 0, 0}, {8, 0, 0}},
                                           {{4, 0, 0}, {6, 0, 0}},
                                           {{2, 0, 0}, {4, 0, 0}}};
    for (std::size_t i = 0; i < segments.size(); ++i) {
        EXPECT_EQ(segments[i]->GetPosition(0), expected[i][0]) << i;  // lower point first
        EXPECT_EQ(segments[i]->GetPosition(1), expected[i][1]) << i;
        EXPECT_EQ(segments[i]->startColor, w.Line(0).lineColor);
        EXPECT_EQ(segments[i]->endColor, w.Line(0).lineColor);
    }
    EXPECT_TRUE(Visible(w.Plain(0, 2)));
    EXPECT_TRUE(Visible(w.Plain(0, 3)));
    Refresh(w);
    EXPECT_EQ(segments.size(), 4u);
    EXPECT_TRUE(w.Line(0).CheckExistenceLine({0, 0, 0}, {2, 0, 0}));
    EXPECT_FALSE(w.Line(0).CheckExistenceLine({2, 0, 0}, {0, 0, 0}));  // direction matters
    EXPECT_TRUE(w.Line(0).CheckExistenceLine({0.000001f, 0, 0}, {2, 0, 0}));
    EXPECT_FALSE(w.Line(0).CheckExistenceLine({0.0001f, 0, 0}, {2, 0, 0}));
}

TEST(LineNetworkTest, OpenTrackGrowsAfterAnOpenPointInOneRefreshAndBeforeItOnePointAtATime) {
    MetroWorld w({"A . . B* o C* . . D"});
    w.Start();
    const auto candidates = Refresh(w);
    // After C: both plain points open at once and D becomes a candidate in the same refresh.
    EXPECT_TRUE(w.PointAt(0, 6).IsActive);
    EXPECT_TRUE(w.PointAt(0, 6).IsNextToBuy());
    EXPECT_TRUE(w.PointAt(0, 7).IsActive);
    // Before B: only the point next to it.
    EXPECT_FALSE(w.PointAt(0, 1).IsActive);
    EXPECT_TRUE(w.PointAt(0, 2).IsActive);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0], &w.Station(0, 8));
    EXPECT_FALSE(candidates[0]->IsNextToBuy());  // collected, not marked

    EXPECT_EQ(Refresh(w).size(), 1u);  // point 1 opens after A was looked at
    EXPECT_TRUE(w.PointAt(0, 1).IsActive);
    EXPECT_EQ(Refresh(w).size(), 2u);  // now A touches the open track too
}

TEST(LineNetworkTest, ClosedPointsAwayFromTheOpenTrackAreHiddenOrStayClosed) {
    MetroWorld w({"A . B . C* o D*"});
    w.Start();
    Refresh(w);
    EXPECT_FALSE(w.Station(0, 0).GetGameObject().ActiveSelf());  // station not touching: hidden
    EXPECT_FALSE(w.PointAt(0, 1).IsActive);                      // plain point not touching
    EXPECT_FALSE(w.Station(0, 2).GetGameObject().ActiveSelf());
    EXPECT_TRUE(w.PointAt(0, 3).IsActive);  // touching: opened
    EXPECT_TRUE(w.Station(0, 4).GetGameObject().ActiveSelf());
}

TEST(LineNetworkTest, StationsBeyondAClosedStationFromTheTrainAreNotOffered) {
    // The train starts at C (index 4) on this line; E is reached past closed D.
    MetroWorld w({"A o B o C* o D* . E"});
    w.Start();
    TrainMetro* train = w.Station(0, 4).Trains().front();
    LineMetro& line = w.Line(0);
    train->SetCurrentStationNumber(4);
    EXPECT_TRUE(line.TrainAccessCheck(2));   // B: nothing closed between
    EXPECT_FALSE(line.TrainAccessCheck(0));  // A: B (closed) lies between 4 and 0
    EXPECT_TRUE(line.TrainAccessCheck(8));   // only D (open) and a plain point between
    w.Station(0, 6).IsActive = false;
    EXPECT_FALSE(line.TrainAccessCheck(8));

    // The candidate list follows the same rule: with the train at C only B is offered.
    w.Station(0, 6).IsActive = true;
    const auto offered = line.RefreshLine();
    for (StationMetro* s : offered) {
        EXPECT_NE(s, &w.Station(0, 0));
    }
}

TEST(LineNetworkTest, AccessIsFreeWhileTheLineHasNoTrain) {
    MetroWorld w({"A . B* . C"});
    w.Start();
    EXPECT_TRUE(w.Line(0).TrainAccessCheck(0));
    EXPECT_TRUE(w.Line(0).TrainAccessCheck(4));
}

TEST(LineNetworkTest, NextStationLookUps) {
    MetroWorld w({"A* o B . o C* o"});
    w.Start();
    const LineMetro& line = w.Line(0);
    struct Case {
        int index;
        bool forward;
        bool back;
    };
    const Case cases[] = {
        {0, true, true},                      // A open
        {1, false, true},                     // B closed ahead; A behind
        {2, false, false},                    // B itself
        {3, true, false},                     // C ahead; B behind
        {5, true, true},   {6, false, true},  // nothing ahead
        {7, false, true},   // past the end: nothing ahead; back scans from the last point
        {-1, true, false},  // negative: back is false
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line.CheckNextStation(c.index), c.forward) << c.index;
        EXPECT_EQ(line.CheckNextStationBack(c.index), c.back) << c.index;
    }
}

TEST(LineNetworkTest, InterchangeIsOneStationOpenOnEveryLineWithTheLastLinesColour) {
    MetroWorld w(std::vector<std::string>{"A* o X*", "B . X* . C"});
    w.Start();
    StationMetro& x = w.Station(0, 2);
    EXPECT_EQ(&w.Station(1, 2), &x);
    EXPECT_EQ(x.Line, &w.Line(1));  // the last line that initialised it
    EXPECT_EQ(x.StationNumber(), 2);
    EXPECT_FALSE(w.Line(1).CheckActiveStations());  // only X open on line 1
    EXPECT_TRUE(w.Line(1).CheckNextStation(1));

    w.Line(0).RefreshLine();
    EXPECT_EQ(x.CurrentSkin()->spriteColor->color, w.Line(0).lineColor);
    w.Line(1).RefreshLine();
    EXPECT_EQ(x.CurrentSkin()->spriteColor->color, w.Line(1).lineColor);

    // A station with its own factor keeps its own colour whichever line refreshes it.
    x.multiStationIndex = 0.8f;
    x.individualColor = engine::Color(0.1f, 0.1f, 0.1f);
    w.Line(0).RefreshLine();
    EXPECT_EQ(x.CurrentSkin()->spriteColor->color, x.individualColor);
}

TEST(LineNetworkTest, CountActiveStationsListsInterchangesOnce) {
    MetroWorld w(std::vector<std::string>{"A* o B* . C", "D . B* . E"});
    w.Start();
    std::vector<StationMetro*> cache;
    EXPECT_EQ(Utils::CountActiveStations(w.CurrentLevel(), cache), 0);
    EXPECT_EQ(cache.size(), 5u);
    w.Station(0, 4).IsActive = true;
    EXPECT_EQ(Utils::CountActiveStations(w.CurrentLevel(), cache), 1);
    w.Station(0, 0).IsActive = false;
    w.Station(0, 2).IsActive = false;
    EXPECT_EQ(Utils::CountActiveStations(w.CurrentLevel(), cache), -1);
}

}  // namespace
}  // namespace game
