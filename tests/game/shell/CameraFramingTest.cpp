// The frame's arithmetic: a subject centred in the part of the screen the map is seen through,
// the zoom it needs within the limits, and what is given up first when even the widest view is
// too small.
#include "game/shell/CameraFraming.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Rect;
using engine::Vector2;

// A 1000 × 2000 pixel screen whose map shows between a 300 px header and 500 px of cards: the
// visible area's centre is 100 px above the screen's.
const CameraFraming::View kView{{1000.0f, 2000.0f}, {0.0f, 500.0f, 1000.0f, 1200.0f}};
const CameraFraming::Limits kLimits{4.0f, 20.0f, 0.0f};

Rect Box(float left, float bottom, float right, float top) {
    return {left, bottom, right - left, top - bottom};
}

CameraFraming::Subject Only(const Rect& r) {
    return {r, r, r, r};
}

TEST(CameraFramingTest, TheVisibleAreaIsWhereTheMapShows) {
    // At zoom 10 the screen's 2000 px show 20 map units: the area's centre is 1 unit above the
    // camera and the area is 10 × 12 units.
    EXPECT_EQ(CameraFraming::CentreOffset(kView, 10.0f), Vector2(0.0f, 1.0f));
    EXPECT_EQ(CameraFraming::VisibleWorldRect(kView, {3.0f, 4.0f}, 10.0f),
              Box(-2.0f, -1.0f, 8.0f, 11.0f));
}

TEST(CameraFramingTest, ASubjectThatFitsIsCentredInTheVisibleAreaAtTheZoomItNeeds) {
    struct Case {
        const char* what;
        Rect subject;
        CameraFraming::Limits limits;
        float zoom;
    };
    const Case cases[] = {
        // 10 wide in 1000 px: zoom 10 (1 unit per 100 px); 6 high needs only 5.
        {"width decides", Box(0.0f, 0.0f, 10.0f, 6.0f), kLimits, 10.0f},
        // 12 high in 1200 px needs zoom 10; 4 wide only 4.
        {"height decides", Box(-2.0f, 1.0f, 2.0f, 13.0f), kLimits, 10.0f},
        {"a small one keeps the floor", Box(0.0f, 0.0f, 2.0f, 2.0f), {4.0f, 20.0f, 9.0f}, 9.0f},
        {"never closer than the minimum", Box(0.0f, 0.0f, 1.0f, 1.0f), kLimits, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CameraFraming::Shot shot = CameraFraming::Frame(kView, c.limits, Only(c.subject));
        EXPECT_FLOAT_EQ(shot.zoom, c.zoom);
        EXPECT_TRUE(shot.fits);
        const Rect seen = CameraFraming::VisibleWorldRect(kView, shot.position, shot.zoom);
        EXPECT_NEAR(seen.Center().x, c.subject.Center().x, 1e-4f);
        EXPECT_NEAR(seen.Center().y, c.subject.Center().y, 1e-4f);
        EXPECT_TRUE(CameraFraming::Inside(c.subject, seen, 1e-4f));
    }
}

TEST(CameraFramingTest, CountersThatStickOutOnOneSideDoNotPushTheStationsOffCentre) {
    // The stations span [0, 10], their counters reach on to 11; at zoom 12 there is room for
    // both, and the view stays centred on the stations as far as the counters allow.
    CameraFraming::Subject s;
    s.full = Box(0.0f, 0.0f, 11.0f, 4.0f);
    s.stations = Box(0.0f, 0.0f, 10.0f, 4.0f);
    s.markers = s.stations;
    s.offer = Box(4.0f, 2.0f, 6.0f, 4.0f);
    const CameraFraming::Shot shot = CameraFraming::Frame(kView, {4.0f, 20.0f, 12.0f}, s);
    const Rect seen = CameraFraming::VisibleWorldRect(kView, shot.position, shot.zoom);
    EXPECT_NEAR(seen.Center().x, 5.0f, 1e-4f);
    EXPECT_TRUE(CameraFraming::Inside(s.full, seen, 1e-4f));
}

TEST(CameraFramingTest, TooBigAtTheMaximumZoomItGivesUpTheOuterRoomThenTheFarStations) {
    // The maximum zoom 10 shows 10 × 12 units.
    const CameraFraming::Limits limits{4.0f, 10.0f, 0.0f};
    struct Case {
        const char* what;
        CameraFraming::Subject subject;
        Rect held;  ///< what the view still holds wholly
    };
    const Rect offer = Box(9.0f, 3.0f, 10.5f, 5.0f);
    const Rect markers = Box(1.0f, 0.0f, 10.0f, 6.0f);
    const Case cases[] = {
        {"the counters go",
         {Box(0.5f, 0.0f, 12.0f, 6.0f), Box(0.5f, 0.0f, 10.5f, 6.0f), markers, offer},
         Box(0.5f, 0.0f, 10.5f, 6.0f)},
        {"the rings go",
         {Box(-0.5f, 0.0f, 12.0f, 6.0f), Box(-0.5f, 0.0f, 11.0f, 6.0f),
          Box(0.5f, 0.0f, 10.5f, 6.0f), offer},
         Box(0.5f, 0.0f, 10.5f, 6.0f)},
        // Stations over 16 units, the offer at their right end: the view leans right just enough.
        {"the far stations go",
         {Box(-5.5f, 0.0f, 12.0f, 6.0f), Box(-5.5f, 0.0f, 10.5f, 6.0f),
          Box(-5.0f, 0.0f, 10.5f, 6.0f), offer},
         Box(0.5f, 0.0f, 10.5f, 6.0f)},
        {"an offer on the left",
         {Box(-9.0f, 0.0f, 9.0f, 6.0f), Box(-9.0f, 0.0f, 9.0f, 6.0f), Box(-9.0f, 0.0f, 9.0f, 6.0f),
          Box(-9.0f, 1.0f, -7.0f, 3.0f)},
         Box(-9.0f, 0.0f, 1.0f, 6.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CameraFraming::Shot shot = CameraFraming::Frame(kView, limits, c.subject);
        EXPECT_FLOAT_EQ(shot.zoom, 10.0f);
        EXPECT_FALSE(shot.fits);
        const Rect seen = CameraFraming::VisibleWorldRect(kView, shot.position, shot.zoom);
        EXPECT_TRUE(CameraFraming::Inside(c.subject.offer, seen, 1e-4f));
        EXPECT_NEAR(seen.XMin(), c.held.XMin(), 1e-4f);
        EXPECT_NEAR(seen.XMax(), c.held.XMax(), 1e-4f);
    }
}

TEST(CameraFramingTest, AScreenCoveredAllOverFramesOnTheWholeScreen) {
    const CameraFraming::View covered{{1000.0f, 2000.0f}, {0.0f, 0.0f, 1000.0f, 0.0f}};
    const CameraFraming::Shot shot = CameraFraming::Frame(covered, kLimits, Only(Box(0, 0, 10, 6)));
    EXPECT_FLOAT_EQ(shot.zoom, 10.0f);
    EXPECT_NEAR(shot.position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(shot.position.y, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace game
