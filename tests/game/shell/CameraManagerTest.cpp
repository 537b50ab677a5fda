// The camera layer: the bounds clamp, the move-to glide and its cancel by a touch, the small
// zoom-out, the station cursor's placement and visibility, and the first-touch reader.
#include "game/shell/CameraManager.h"

#include "game/shell/CameraFraming.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/PinchZoomCamera.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/PointLine.h"
#include "game/metro/StationMetro.h"
#include "game/progress/AdminPanel.h"
#include "game/shell/Touch.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

/// The bounds of every test: x in [-10, 10], y in [-5, 15].
constexpr engine::Rect kBounds{-10.0f, -5.0f, 20.0f, 20.0f};

// Wires a camera, its zoom, a canvas and the manager by hand. The screen is 1080 × 1920 px, and
// the pixel numbers in the tests follow from that and the zoom: at zoom 5 the height shows 10
// units, so a unit is 192 px and the view is 5.625 units wide.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        engine::Runtime& rt = h.Rt();
        engine::GameObject* cameraObject = rt.CreateObject("Main Camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 5.0f;
        zoom = cameraObject->AddComponent<engine::PinchZoomCamera>();
        // The zoom range matters to several tests: the small zoom-out stops 0.25 below the 12, and
        // a network too wide for zoom 12 cannot be shown whole.
        zoom->minZoom = 2.0f;
        zoom->maxZoom = 12.0f;

        engine::Canvas* canvas = uitest::MakeCanvas(rt);
        safeArea = &canvas->SafeAreaRect();

        manager = rt.CreateObject("CameraManager")->AddComponent<game::CameraManager>();
        manager->_cam = engine::Ref<engine::PinchZoomCamera>(zoom);
        manager->_camMain = engine::Ref<engine::Camera>(camera);
        manager->_safeArea = engine::Ref<engine::RectTransform>(safeArea);
        // This comes after the references are set, since it also places the camera, which the
        // manager reaches through them.
        manager->SetBorder(kBounds, {1.0f, 2.0f, 0.0f});
    }
    // The switch is static and outlives the test, so it is turned on again here for the tests that
    // follow one that turned it off.
    ~CameraTest() override { game::AdminPanel::SetAutoMoveCamera(true); }

    engine::Transform& Cam() { return camera->GetTransform(); }

    /// A header over the top 300 px of the screen and cards over the bottom 400 px: the map is
    /// seen between y 400 and y 1620.
    void AddCovers() {
        engine::GameObject* canvas = &safeArea->GetGameObject();
        // The canvas origin is the screen's centre, at pixel 960. The header spans 810 ± 150,
        // which is 660 to 960 and so pixels 1620 to 1920.
        manager->_header = engine::Ref<engine::RectTransform>(
            uitest::MakeRect(h.Rt(), canvas, "Header", {0.0f, 810.0f}, {1080.0f, 300.0f}));
        // The cards span -760 ± 200, which is -960 to -560 and so pixels 0 to 400. The middle of
        // what remains visible is (540, 1010), 50 px above the screen's centre.
        manager->_cards = engine::Ref<engine::RectTransform>(
            uitest::MakeRect(h.Rt(), canvas, "Cards", {0.0f, -760.0f}, {1080.0f, 400.0f}));
    }
    /// Where a world point is on the screen, pixels.
    Vector2 OnScreen(Vector3 world) const { return camera->WorldToScreenPoint(world).XY(); }

    // The harness holds the runtime in which the objects live; the plain pointers below are valid
    // no longer than it is.
    engine::Harness h;
    engine::Camera* camera = nullptr;
    engine::PinchZoomCamera* zoom = nullptr;
    engine::RectTransform* safeArea = nullptr;
    game::CameraManager* manager = nullptr;
};

// The rectangle is given as a corner and a size, so the upper limits are sums: -10 + 20 = 10 and
// -5 + 20 = 15.
TEST_F(CameraTest, SetBorderTakesTheLevelRectangleAndPlacesTheCamera) {
    EXPECT_FLOAT_EQ(manager->xMin, -10.0f);
    EXPECT_FLOAT_EQ(manager->xMax, 10.0f);
    EXPECT_FLOAT_EQ(manager->yMin, -5.0f);
    EXPECT_FLOAT_EQ(manager->yMax, 15.0f);
    EXPECT_EQ(Cam().Position(), Vector3(1.0f, 2.0f, 0.0f));
}

// A correction on either axis rewrites the whole position with z 0, while a camera inside or
// exactly on the border keeps its z. Code that relies on the camera's z must allow for both.
TEST_F(CameraTest, TheClampCorrectsEachAxisAndZeroesZOnlyWhenItCorrects) {
    struct Case {
        Vector3 placed;
        Vector3 expected;
    };
    const Case cases[] = {
        {{15.0f, 3.0f, -10.0f}, {10.0f, 3.0f, 0.0f}},      // beyond xMax
        {{-12.0f, 3.0f, -10.0f}, {-10.0f, 3.0f, 0.0f}},    // below xMin
        {{0.0f, 20.0f, -10.0f}, {0.0f, 15.0f, 0.0f}},      // beyond yMax
        {{0.0f, -6.0f, -10.0f}, {0.0f, -5.0f, 0.0f}},      // below yMin
        {{11.0f, -9.0f, 3.0f}, {10.0f, -5.0f, 0.0f}},      // a corner: both axes
        {{10.0f, 15.0f, -10.0f}, {10.0f, 15.0f, -10.0f}},  // on the border: untouched
        {{2.0f, 3.0f, -10.0f}, {2.0f, 3.0f, -10.0f}},      // inside: untouched, z kept
    };
    for (const Case& c : cases) {
        // The position is set directly between frames, as a pan might leave it, and the next frame
        // has to correct it.
        Cam().SetPosition(c.placed);
        h.RunFrames(1);
        EXPECT_EQ(Cam().Position(), c.expected)
            << "placed at " << c.placed.x << ", " << c.placed.y << ", " << c.placed.z;
    }
}

// Thirty frames make the half second. The target's z of 42 is ignored and the camera ends at its
// own 0.
TEST_F(CameraTest, MoveToGlidesInHalfASecondKeepingZ) {
    h.RunFrames(1);
    manager->MoveTo({6.0f, -3.0f, 42.0f});
    EXPECT_TRUE(manager->animRuns);
    h.RunFrames(15);
    const Vector3 halfway = Cam().Position();
    // The eased share at half time is 1 - 0.5 × 0.5 = 0.75, so x is about 1 + 5 × 0.75 = 4.75,
    // while a linear move would be at 3.5.
    EXPECT_GT(halfway.x, 3.5f);  // out-quadratic: well past the middle at half time
    EXPECT_LT(halfway.x, 6.0f);
    EXPECT_TRUE(manager->animRuns);
    h.RunFrames(15);
    EXPECT_EQ(Cam().Position(), Vector3(6.0f, -3.0f, 0.0f));
    EXPECT_FALSE(manager->animRuns);
}

TEST_F(CameraTest, MoveToDoesNothingWhenTheTuningPanelTurnedItOff) {
    game::AdminPanel::SetAutoMoveCamera(false);
    manager->MoveTo({6.0f, -3.0f, 0.0f});
    // Forty frames are longer than a whole glide, so a move that merely started late would be
    // seen.
    h.RunFrames(40);
    EXPECT_FALSE(manager->animRuns);
    EXPECT_EQ(Cam().Position(), Vector3(1.0f, 2.0f, 0.0f));
}

TEST_F(CameraTest, ATouchDuringAMoveStopsTheCameraWhereItIsAndTheClampStillApplies) {
    manager->MoveTo({9.0f, 12.0f, 0.0f});
    h.RunFrames(10);
    h.TouchDown({100.0f, 100.0f});
    h.RunFrames(1);
    // The position is taken while the finger is still down. The 40 frames after its release would
    // be enough to finish the glide, so an equal position shows that lifting the finger does not
    // resume it.
    const Vector3 stopped = Cam().Position();
    EXPECT_LT(stopped.x, 9.0f);
    h.TouchUp({100.0f, 100.0f});
    h.RunFrames(40);
    EXPECT_EQ(Cam().Position(), stopped);
    EXPECT_TRUE(manager->animRuns);  // only a completed move clears it

    // The stopped move has left animRuns set, so this checks that the clamp does not wait for the
    // flag to clear.
    Cam().SetPosition({30.0f, stopped.y, 0.0f});
    h.RunFrames(1);
    EXPECT_EQ(Cam().Position(), Vector3(10.0f, stopped.y, 0.0f));

    manager->MoveTo({0.0f, 0.0f, 0.0f});  // a later move runs to its end
    // Thirty frames for the glide and one to spare.
    h.RunFrames(31);
    EXPECT_EQ(Cam().Position(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(manager->animRuns);
}

// Growth is bounded twice, by 0.3 in all and by the maximum less 0.25, here 11.75. A start above
// that bound must stay exactly where it is, neither growing nor being pulled back.
TEST_F(CameraTest, UnZoomAddsUpToThreeTenthsAndStaysAQuarterBelowTheMaximum) {
    struct Case {
        float start;
        float expected;
    };
    const Case cases[] = {
        {5.0f, 5.3f},     // room enough: the whole 0.3
        {11.8f, 11.8f},   // already within 0.25 of the maximum 12: nothing
        {11.6f, 11.75f},  // grows until the next step would pass 11.75
    };
    for (const Case& c : cases) {
        zoom->SetZoom(c.start);
        manager->UnZoom();
        // The cases share one camera, so each zoom-out gets time to finish before the next case
        // sets a new start.
        h.RunSeconds(1.2);
        EXPECT_NEAR(zoom->Zoom(), c.expected, c.start == c.expected ? 0.0f : 0.02f)
            << "from " << c.start;
        // The bound is the larger of the start and 11.75: it is 11.8 for the case that already
        // begins above the limit and 11.75 for the other two.
        EXPECT_LE(zoom->Zoom(), std::max(c.start, 12.0f - 0.25f)) << "from " << c.start;
    }
}

// Position and phase have a defined answer even when nothing touches the screen, so callers can
// read them without asking HasInput first.
TEST(TouchTest, WithoutTouchesThereIsNoInputAtTheOriginCancelled) {
    engine::Harness h;
    h.RunFrames(1);
    EXPECT_FALSE(game::Touch::HasInput(h.Rt()));
    EXPECT_EQ(game::Touch::Position(h.Rt()), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(game::Touch::Phase(h.Rt()), engine::TouchPhase::Cancelled);
    EXPECT_EQ(static_cast<int>(game::Touch::Phase(h.Rt())), 4);

    // The missing service must lead to the same answers as an empty list of touches.
    engine::Runtime bare;  // no Input service at all
    EXPECT_FALSE(game::Touch::HasInput(bare));
    EXPECT_EQ(game::Touch::Phase(bare), engine::TouchPhase::Cancelled);
}

// The first finger is the one that went down earliest among those still held, whatever its id; the
// others are ignored until it is gone.
TEST(TouchTest, TheFirstFingerIsRead) {
    engine::Harness h;
    h.TouchDown({300.0f, 400.0f}, 7);
    h.RunFrames(1);
    // The second finger arrives a frame later than the first, which settles their order.
    h.TouchDown({900.0f, 100.0f}, 8);
    h.TouchMove({310.0f, 420.0f}, 7);
    h.RunFrames(1);
    EXPECT_TRUE(game::Touch::HasInput(h.Rt()));
    EXPECT_EQ(game::Touch::Position(h.Rt()), Vector3(310.0f, 420.0f, 0.0f));
    EXPECT_EQ(game::Touch::Phase(h.Rt()), engine::TouchPhase::Moved);
    h.TouchUp({310.0f, 420.0f}, 7);
    h.RunFrames(1);
    EXPECT_EQ(game::Touch::Phase(h.Rt()), engine::TouchPhase::Ended);
    // A lifted finger is still reported for one frame as Ended. The frame after that drops it, and
    // finger 8 moves up to first place.
    h.RunFrames(1);
    EXPECT_EQ(game::Touch::Position(h.Rt()), Vector3(900.0f, 100.0f, 0.0f));  // the other finger
}

// The cursor: a level whose lines have `open` active points, the next station at `station`.
class CursorTest : public CameraTest {
protected:
    // The cursor can hang under the safe area, where it is placed in canvas units, or under the
    // level, where it is placed in the world. The manager has to handle both.
    void BuildLevel(int open, Vector3 station, bool uiCursor) {
        engine::Runtime& rt = h.Rt();
        level = rt.CreateObject("Level")->AddComponent<game::Level>();
        auto* line =
            rt.CreateObject("Line", &level->GetGameObject())->AddComponent<game::LineMetro>();
        level->lines.push_back(line);
        for (int i = 0; i < 6; ++i) {
            auto* p = rt.CreateObject("P" + std::to_string(i), &line->GetGameObject())
                          ->AddComponent<game::PointLine>();
            // The first `open` of the six points are active. Their number decides whether the
            // manager may show or hide the cursor: tests with five or more see it decide, the one
            // with four does not.
            p->IsActive = i < open;
            line->points.push_back(p);
        }
        engine::GameObject* s = rt.CreateObject("Next", &line->GetGameObject());
        s->GetTransform().SetPosition(station);
        next = s->AddComponent<game::StationMetro>();
        line->points.push_back(next);

        engine::GameObject* parent =
            uiCursor ? &safeArea->GetGameObject() : &level->GetGameObject();
        cursor = rt.CreateObject("CursorStation", parent);
        if (uiCursor) {
            cursor->AddComponent<engine::RectTransform>();
        }
        cursor->SetActive(false);
        level->CursorStation = cursor;
        manager->currentLevel = level;
        // The manager gets the next station by asking this handler, which reads the member when
        // called.
        manager->nextToBuyStation.Connect([this] { return next; });
        // A new offer is framed at once; the cases below look at a map the player has since
        // panned away from it.
        h.RunFrames(1);
        // Restoring the camera's place and zoom 5 gives the tests their scale of 192 px per unit.
        // It also moves the camera off the frame the manager chose, so the manager leaves it
        // there.
        Cam().SetPosition({1.0f, 2.0f, 0.0f});
        zoom->SetZoom(5.0f);
        // The frame above may already have shown the cursor, so it is hidden again to give each
        // test the same start.
        cursor->SetActive(false);
    }
    bool Shown() const { return cursor->ActiveSelf(); }

    game::Level* level = nullptr;
    game::StationMetro* next = nullptr;
    engine::GameObject* cursor = nullptr;
};

TEST_F(CursorTest, WithFiveOpenPointsItShowsForAStationOutsideTheSafeAreaOnly) {
    // 8 units are 1536 px, far beyond the 540 px from the centre to the edge, so x is clamped to
    // 540. The station is level with the camera, which leaves y and the angle at 0.
    BuildLevel(5, {9.0f, 2.0f, 0.0f}, true);  // 8 units right of the camera: off screen
    h.RunFrames(1);
    EXPECT_TRUE(Shown());
    const Vector3 p = cursor->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(p.x, 540.0f);  // on the right edge of the safe area
    EXPECT_FLOAT_EQ(p.z, -1.0f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    EXPECT_NEAR(cursor->GetTransform().EulerAngles().z, 0.0f, 1e-3f);  // pointing right

    // Half a unit up is 96 px above the centre, well inside. The cursor is hidden but still
    // turned, so its angle is right when it next appears.
    next->GetTransform().SetPosition({1.0f, 2.5f, 0.0f});  // on screen
    h.RunFrames(1);
    EXPECT_FALSE(Shown());
    EXPECT_NEAR(cursor->GetTransform().EulerAngles().z, 90.0f, 1e-3f);  // straight above the centre
}

// With too few open points the manager neither shows nor hides the cursor, whatever the station's
// place, but it goes on positioning it.
TEST_F(CursorTest, WithFourOpenPointsItsVisibilityIsLeftAlone) {
    BuildLevel(4, {9.0f, 2.0f, 0.0f}, true);
    h.RunFrames(1);
    EXPECT_FALSE(Shown());  // outside, but too few open points to decide
    EXPECT_FLOAT_EQ(cursor->GetTransform().LocalPosition().x, 540.0f);  // still placed
    // The cursor is shown by hand and the station put in the middle of the view, where five open
    // points would have hidden it.
    cursor->SetActive(true);
    next->GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
    h.RunFrames(1);
    EXPECT_TRUE(Shown());
}

TEST_F(CursorTest, ItPointsFromTheCentreTowardsTheStationAndStaysInTheCorner) {
    // The station is 31 units left of the camera and 32 below, thousands of pixels out on both
    // axes, so x and y are each clamped and the cursor lands in the corner.
    BuildLevel(6, {-30.0f, -30.0f, 0.0f}, true);  // far below and to the left
    h.RunFrames(1);
    const Vector3 p = cursor->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(p.x, -540.0f);
    EXPECT_FLOAT_EQ(p.y, -960.0f);
    const float angle = cursor->GetTransform().EulerAngles().z;
    // Angles here run below zero instead of from 0 to 360: down and to the left is about -134, not
    // 226.
    EXPECT_GT(angle, -180.0f);
    EXPECT_LT(angle, -90.0f);  // down and to the left
    EXPECT_TRUE(Shown());
}

TEST_F(CursorTest, AWorldArrowGoesWhereTheClampedPointIsOnScreen) {
    BuildLevel(5, {9.0f, 2.0f, 0.0f}, false);
    h.RunFrames(1);
    EXPECT_TRUE(Shown());
    // The arrow lives in the world, so its position is turned back into pixels to compare it with
    // the right edge, 1080, at half the screen's height, 960.
    const Vector3 screen = camera->WorldToScreenPoint(cursor->GetTransform().Position());
    EXPECT_NEAR(screen.x, 1080.0f, 0.01f);
    EXPECT_NEAR(screen.y, 960.0f, 0.01f);
}

TEST_F(CursorTest, NoNextStationLeavesTheCursorAsItIs) {
    BuildLevel(5, {9.0f, 2.0f, 0.0f}, true);
    // This later handler takes over from the one in BuildLevel. Were the old answer still used,
    // the station off screen would place the cursor and show it.
    manager->nextToBuyStation.Connect([] { return static_cast<game::StationMetro*>(nullptr); });
    // No placement would produce these numbers, so any write to the position would be noticed.
    cursor->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    h.RunFrames(1);
    EXPECT_EQ(cursor->GetTransform().LocalPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(Shown());
}

TEST_F(CursorTest, ItStaysBetweenTheHeaderAndTheCardsAndPointsAtTheStation) {
    AddCovers();
    // The inset is in world units, so its size in pixels depends on the zoom: 0.25 × 192 = 48.
    manager->cursorInset = 0.25f;  // 48 px at zoom 5
    BuildLevel(5, {1.0f, 2.0f, 0.0f}, false);
    struct Case {
        const char* what;
        Vector3 station;
        Vector2 cursor;  ///< where it goes on the screen
    };
    // The first two stations are on the screen but covered: 960 + 4.5 × 192 = 1824 lies under the
    // header and 960 - 3.5 × 192 = 288 under the cards. The third keeps its own height, 960 + 0.3
    // × 192 = 1017.6, because each axis is clamped by itself and the cursor is not slid along the
    // line to the station.
    const Case cases[] = {
        {"above the view, under the header", {1.0f, 6.5f, 0.0f}, {540.0f, 1620.0f - 48.0f}},
        {"below, under the cards", {1.0f, -1.5f, 0.0f}, {540.0f, 400.0f + 48.0f}},
        {"off to the right", {9.0f, 2.3f, 0.0f}, {1080.0f - 48.0f, 1017.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        next->GetTransform().SetPosition(c.station);
        h.RunFrames(1);
        EXPECT_TRUE(Shown());
        const Vector2 at = OnScreen(cursor->GetTransform().Position());
        EXPECT_NEAR(at.x, c.cursor.x, 0.5f);
        EXPECT_NEAR(at.y, c.cursor.y, 0.5f);
        // It turns from the visible area's centre (540, 1010) towards the station.
        const Vector2 to = OnScreen(c.station) - Vector2{540.0f, 1010.0f};
        // The angle follows the station's real place, not the clamped cursor. For the station on
        // the right that is about 0.28 degrees, while the cursor's own place would give about
        // 0.89, which the tolerance tells apart.
        EXPECT_NEAR(cursor->GetTransform().EulerAngles().z,
                    std::atan2(to.y, to.x) * engine::kRadToDeg, 0.01f);
    }
    // This is pixel (540, 960), between the cards' 400 and the header's 1620.
    next->GetTransform().SetPosition({1.0f, 2.0f, 0.0f});  // in the visible area
    h.RunFrames(1);
    EXPECT_FALSE(Shown());
}

// The frame: a level of open stations and an offer, seen between a header and cards.
class FrameTest : public CameraTest {
protected:
    // The base class has already built the canvas, so the covers can be added here, before any
    // frame runs and the manager first frames the level.
    FrameTest() {
        AddCovers();
        // Half a unit of room around a station and one unit for a counter on its right: the spans
        // expected in the tests below are built from these.
        manager->stationRoom = 0.5f;
        manager->counterRight = 1.0f;
        level = h.Rt().CreateObject("Level")->AddComponent<game::Level>();
        line =
            h.Rt().CreateObject("Line", &level->GetGameObject())->AddComponent<game::LineMetro>();
        level->lines.push_back(line);
        manager->currentLevel = level;
        // The offer is null until a test sets it, and no offer means that nothing is framed.
        manager->nextToBuyStation.Connect([this] { return offer; });
    }
    // The station joins the line but does not become the offer; a test that wants that assigns the
    // returned pointer to the member.
    game::StationMetro* AddStation(Vector3 at, bool open) {
        engine::GameObject* o =
            h.Rt().CreateObject("S" + std::to_string(line->points.size()), &line->GetGameObject());
        o->GetTransform().SetPosition(at);
        auto* s = o->AddComponent<game::StationMetro>();
        s->IsActive = open;
        line->points.push_back(s);
        return s;
    }
    engine::Rect Seen() const { return manager->VisibleWorldRect(); }
    /// Every open station with its room and the offer inside the visible area.
    bool AllInView() const {
        // The subject is asked of the manager on each call, so it covers the stations and the
        // offer as they are at that moment. The tolerance absorbs rounding when the view is an
        // exact fit.
        return game::CameraFraming::Inside(manager->FrameSubject().full, Seen(), 1e-3f);
    }

    game::Level* level = nullptr;
    game::LineMetro* line = nullptr;
    game::StationMetro* offer = nullptr;
};

TEST_F(FrameTest, TheFirstOfferIsFramedAtOnceWithTheNetworkAndLaterOnesGlideIn) {
    AddStation({-3.0f, 0.0f, 0.0f}, true);
    AddStation({3.0f, 0.0f, 0.0f}, true);
    offer = AddStation({6.0f, 8.0f, 0.0f}, false);
    h.RunFrames(1);
    // The first frame jumps to its place, so the checks below can run without waiting for a glide.
    EXPECT_FALSE(manager->animRuns) << "the level's start is not a glide";
    EXPECT_TRUE(AllInView());
    // 10 units wide in 1080 px: zoom 10 · 1920 / 2160.
    EXPECT_NEAR(zoom->Zoom(), 10.0f * 1920.0f / 2160.0f, 1e-3f);
    // With room the stations reach from -3.5 to 6.5, which is 10 units wide with its middle at
    // 1.5.
    EXPECT_NEAR(Seen().Center().x, 1.5f, 1e-3f) << "the stations' middle";

    // The bought station stays in the network as an open one, so the view must now reach from -5.5
    // to at least 6.5. Those 12 units need a zoom of 10.67 or more, still below the maximum.
    offer->IsActive = true;  // bought: the next offer is down on the left
    offer = AddStation({-5.0f, -3.0f, 0.0f}, false);
    h.RunFrames(1);
    EXPECT_TRUE(manager->animRuns);
    // Just over the half second of a glide, so the move is complete when the flag is checked.
    h.RunSeconds(0.55);
    EXPECT_FALSE(manager->animRuns);
    EXPECT_TRUE(AllInView()) << "zoomed out to " << zoom->Zoom();
}

// The stations span -9.5 to 10, or 19.5 units, while the widest view, at zoom 12, shows 13.5. The
// zoom stops at its maximum and the far station on the left is given up, not the offer.
TEST_F(FrameTest, WhenTheNetworkCannotFitTheOfferAndItsRoomStillDo) {
    AddStation({-9.0f, 0.0f, 0.0f}, true);
    AddStation({9.0f, 0.0f, 0.0f}, true);
    offer = AddStation({9.5f, 12.0f, 0.0f}, false);
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(zoom->Zoom(), zoom->MaxZoom());
    EXPECT_FALSE(AllInView());
    EXPECT_TRUE(game::CameraFraming::Inside(manager->OfferWorldRect(), Seen(), 1e-3f));
}

TEST_F(FrameTest, AMoveToAnAffordableStationKeepsTheNetworkInView) {
    AddStation({-4.0f, 0.0f, 0.0f}, true);
    AddStation({-2.0f, 0.0f, 0.0f}, true);
    h.RunFrames(1);  // no offer: nothing is framed
    EXPECT_EQ(Cam().Position(), Vector3(1.0f, 2.0f, 0.0f));
    // In a level the given point is not simply made the camera's centre: it is framed along with
    // the open stations. They are up to 8 units apart and zoom 5 shows 5.625, so the move has to
    // zoom out too.
    manager->MoveTo({4.0f, 1.0f, 0.0f});
    h.RunSeconds(0.55);
    EXPECT_TRUE(AllInView());
    const engine::Rect seen = Seen();
    EXPECT_TRUE(seen.Contains({4.0f, 1.0f}));
    // The middle of the stations' markers (from -4.5) and the point (to 4.3), not the point.
    EXPECT_NEAR(seen.Center().x, -0.1f, 1e-3f);
}

TEST_F(FrameTest, WhenTheVisibleAreaChangesUnderAnUntouchedFrameItFramesAgain) {
    AddStation({-3.0f, 0.0f, 0.0f}, true);
    AddStation({3.0f, 0.0f, 0.0f}, true);
    offer = AddStation({0.0f, 3.0f, 0.0f}, false);
    h.RunFrames(1);
    const Vector2 before = Seen().Center();
    // Without the cards the visible strip runs from pixel 0 to 1620 and its middle drops from 1010
    // to 810. To keep the same map point in that middle, the camera itself has to move.
    manager->_cards.Get()->GetGameObject().SetActive(false);  // the bottom of the map shows too
    h.RunFrames(1);
    EXPECT_NEAR(Seen().Center().x, before.x, 1e-3f);
    EXPECT_NEAR(Seen().Center().y, before.y, 1e-3f) << "still centred on the network";
    EXPECT_TRUE(AllInView());

    // The camera is now away from where the manager left it, which marks the view as the player's.
    // The cards coming back change the visible area again, but this time nothing may move.
    Cam().SetPosition(Cam().Position() + Vector3(0.5f, 0.0f, 0.0f));  // the player pans
    const Vector3 panned = Cam().Position();
    manager->_cards.Get()->GetGameObject().SetActive(true);
    h.RunFrames(1);
    EXPECT_EQ(Cam().Position(), panned) << "a frame the player moved is theirs";
}

// The present zoom is the floor for a new frame: framing may widen the view but does not narrow
// it.
TEST_F(FrameTest, ItNeverZoomsInOnThePlayerNorMovesWhenCameraMovesAreOff) {
    AddStation({-1.0f, 0.0f, 0.0f}, true);
    AddStation({1.0f, 0.0f, 0.0f}, true);
    offer = AddStation({0.0f, 1.0f, 0.0f}, false);
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(zoom->Zoom(), 5.0f) << "a small network keeps the player's zoom";
    // The small network would fit at a far closer zoom, so staying at 11 through the next offer
    // shows that the player's choice is kept.
    zoom->SetZoom(11.0f);  // the player zooms out
    offer->IsActive = true;
    offer = AddStation({0.0f, 2.0f, 0.0f}, false);
    h.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(zoom->Zoom(), 11.0f);

    // With moves off, even an offer out of sight must not move the camera. At zoom 11 the view is
    // 12.375 units wide around x of about 0, so an offer at 8 lies outside it.
    game::AdminPanel::SetAutoMoveCamera(false);
    const Vector3 at = Cam().Position();
    offer->IsActive = true;
    offer = AddStation({8.0f, 12.0f, 0.0f}, false);
    h.RunSeconds(0.6);
    EXPECT_EQ(Cam().Position(), at);
}

}  // namespace
