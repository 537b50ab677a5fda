// The map's mouse and finger gestures on the real game scene: a drag pans the camera by the
// distance dragged, the wheel zooms in and out within the zoom limits, the level's bounds hold
// the centre of the visible map (between the header and the cards) against a long drag, and
// neither gesture acts when it starts on the header.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/world/Camera.h"
#include "engine/world/PinchZoomCamera.h"
#include "engine/world/Screen.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "game/shell/CameraManager.h"
#include "game/shell/ShellScene.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class MapGesturesTest : public ::testing::Test {
protected:
    MapGesturesTest() {
        game::TutorialProgress::SetCurrentStep(0);
        game::AdminPanel::SetAutoMoveCamera(true);
        game::GameScenes::Register(w.Rt());
        w.Rt().LoadScene(game::SampleScene::kName);
        w.h.RunSeconds(2.0);  // start-up, its delayed checks and the camera's glide to the level
        engine::GameObject* o = w.Rt().FindPath(game::SampleScene::kCamera);
        camera = o->GetComponent<engine::Camera>();
        zoom = o->GetComponent<engine::PinchZoomCamera>();
        manager = o->GetComponent<game::CameraManager>();
    }

    Vector3 CameraPosition() const { return camera->GetTransform().Position(); }
    /// The centre of the part of the map seen between the header and the cards: what the
    /// level's bounds hold.
    Vector2 ViewCentre() const { return manager->VisibleWorldRect().Center(); }
    /// World units per screen pixel at the current zoom (orthographic size is half the height).
    float WorldPerPixel() {
        return 2.0f * camera->orthographicSize / static_cast<float>(w.h.GetScreen().Height());
    }
    /// A point of the map between the header and the bottom controls, pixels from the bottom-left.
    Vector2 MapPoint() {
        return {w.h.GetScreen().Width() * 0.5f, w.h.GetScreen().Height() * 0.45f};
    }
    Vector2 HeaderPoint() {
        return {w.h.GetScreen().Width() * 0.5f, w.h.GetScreen().Height() * 0.97f};
    }
    bool InsideBounds(Vector2 p) const {
        constexpr float kEps = 1e-4f;
        return p.x >= manager->xMin - kEps && p.x <= manager->xMax + kEps &&
               p.y >= manager->yMin - kEps && p.y <= manager->yMax + kEps;
    }

    shelltest::ShellWorld w;
    engine::Camera* camera = nullptr;
    engine::PinchZoomCamera* zoom = nullptr;
    game::CameraManager* manager = nullptr;
};

TEST_F(MapGesturesTest, TheGameSceneHasItsCameraGestures) {
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(zoom, nullptr);
    ASSERT_NE(manager, nullptr);
    EXPECT_LT(manager->xMin, manager->xMax);
    EXPECT_LT(manager->yMin, manager->yMax);
    EXPECT_FALSE(manager->animRuns) << "the glide to the level is still running";
    EXPECT_TRUE(InsideBounds(ViewCentre()));
}

TEST_F(MapGesturesTest, ADragMovesTheMapWithTheFinger) {
    ASSERT_NE(manager, nullptr);
    const Vector3 start = CameraPosition();
    const Vector2 view = ViewCentre();
    // Drag the way that has room: the camera goes the other way, so a drag to the right needs
    // room on the left of the view.
    const float room = 60.0f * WorldPerPixel();
    const float dx = view.x - room >= manager->xMin ? 60.0f : -60.0f;
    const float dy = view.y - room >= manager->yMin ? 60.0f : -60.0f;
    ASSERT_TRUE(view.x - dx * WorldPerPixel() >= manager->xMin &&
                view.x - dx * WorldPerPixel() <= manager->xMax)
        << "the level is too narrow to pan";
    const float expected = WorldPerPixel();
    w.h.Drag(MapPoint(), MapPoint() + Vector2{dx, dy});
    const Vector3 end = CameraPosition();
    EXPECT_NEAR(end.x, start.x - dx * expected, 1e-3f);
    if (view.y - dy * expected >= manager->yMin && view.y - dy * expected <= manager->yMax) {
        EXPECT_NEAR(end.y, start.y - dy * expected, 1e-3f);
    }
    EXPECT_FLOAT_EQ(camera->orthographicSize, zoom->Zoom());
}

TEST_F(MapGesturesTest, ALongDragStopsAtTheLevelsBounds) {
    ASSERT_NE(manager, nullptr);
    const float width = static_cast<float>(w.h.GetScreen().Width());
    const float height = static_cast<float>(w.h.GetScreen().Height());
    // Each drag is a screen's width: several in each direction go far past any level's edge.
    const struct {
        Vector2 step;
        float game::CameraManager::*bound;
        bool isX;
    } cases[] = {
        {{width * 0.8f, 0.0f}, &game::CameraManager::xMin, true},
        {{-width * 0.8f, 0.0f}, &game::CameraManager::xMax, true},
        {{0.0f, height * 0.3f}, &game::CameraManager::yMin, false},
        {{0.0f, -height * 0.3f}, &game::CameraManager::yMax, false},
    };
    for (const auto& c : cases) {
        const Vector2 from = MapPoint() - c.step * 0.5f;
        for (int i = 0; i < 6; ++i) {
            w.h.Drag(from, from + c.step, 8);
        }
        const Vector2 p = ViewCentre();
        EXPECT_NEAR(c.isX ? p.x : p.y, manager->*c.bound, 1e-3f)
            << "drag by " << c.step.x << "," << c.step.y;
        EXPECT_TRUE(InsideBounds(p));
    }
}

TEST_F(MapGesturesTest, TheWheelZoomsWithinTheLimits) {
    ASSERT_NE(zoom, nullptr);
    const float start = zoom->Zoom();
    ASSERT_GT(start, zoom->MinZoom());
    w.h.Wheel(1.0f, MapPoint());  // away from the user: in
    const float in = zoom->Zoom();
    EXPECT_NEAR(in, std::max(zoom->MinZoom(), start / (1.0f + zoom->wheelStep)), 1e-4f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, in);
    w.h.Wheel(-1.0f, MapPoint());
    EXPECT_NEAR(zoom->Zoom(), start, 1e-3f);

    for (int i = 0; i < 60; ++i) {
        w.h.Wheel(1.0f, MapPoint());
    }
    EXPECT_FLOAT_EQ(zoom->Zoom(), zoom->MinZoom());
    for (int i = 0; i < 60; ++i) {
        w.h.Wheel(-1.0f, MapPoint());
    }
    EXPECT_FLOAT_EQ(zoom->Zoom(), zoom->MaxZoom());
    EXPECT_TRUE(InsideBounds(ViewCentre()));
}

TEST_F(MapGesturesTest, GesturesThatStartOnTheHeaderLeaveTheMapAlone) {
    ASSERT_NE(manager, nullptr);
    const Vector3 start = CameraPosition();
    const float size = zoom->Zoom();
    w.h.Wheel(3.0f, HeaderPoint());
    EXPECT_FLOAT_EQ(zoom->Zoom(), size);
    w.h.Drag(HeaderPoint(), HeaderPoint() - Vector2{0.0f, 400.0f});
    const Vector3 end = CameraPosition();
    EXPECT_FLOAT_EQ(end.x, start.x);
    EXPECT_FLOAT_EQ(end.y, start.y);
}

}  // namespace
