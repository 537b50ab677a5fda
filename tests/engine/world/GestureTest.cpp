/*
 * Checks that drags, pinches and the wheel move and zoom a camera, and that UI keeps them away
 * from it. The scene puts both gesture components on one camera object; the Harness plays the
 * input over frames, and the tests then read the camera's position and zoom.
 */
#include <gtest/gtest.h>

#include "engine/headless/Harness.h"
#include "engine/world/DragPanCamera.h"
#include "engine/world/PinchZoomCamera.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Harness;
using engine::Vector2;
using engine::Vector3;

namespace {

// A camera 10 units from the plane z = 0, at zoom 8 with limits 3 and 12. The pointers refer to
// objects in the runtime of h and are good only as long as it lives.
struct MapScene {
    Harness h;
    engine::Camera* cam;
    engine::PinchZoomCamera* zoom;
    engine::DragPanCamera* pan;

    MapScene() {
        cam = uitest::MakeCamera(h.Rt(), {0, 0, -10}, 8.0f);
        zoom = cam->GetGameObject().AddComponent<engine::PinchZoomCamera>();
        zoom->minZoom = 3.0f;
        zoom->maxZoom = 12.0f;
        pan = cam->GetGameObject().AddComponent<engine::DragPanCamera>();
    }
};

}  // namespace

TEST(GestureTest, DraggingKeepsTheWorldPointUnderTheFinger) {
    MapScene s;
    const Vector2 from{300, 700};
    // Depth 10 reaches from the camera at z = -10 to the plane z = 0, so both conversions speak of
    // points on that plane.
    const Vector3 grabbed = s.cam->ScreenToWorldPoint({from.x, from.y, 10});
    const Vector2 to{700, 1300};
    s.h.Drag(from, to, 8);
    const Vector3 under = s.cam->ScreenToWorldPoint({to.x, to.y, 10});
    EXPECT_NEAR(under.x, grabbed.x, 1e-3f);
    EXPECT_NEAR(under.y, grabbed.y, 1e-3f);
    EXPECT_FLOAT_EQ(s.cam->GetTransform().Position().z, -10.0f);
}

TEST(GestureTest, PinchingZoomsByTheRatioOfTheFingersDistanceWithinTheLimits) {
    MapScene s;
    // The distance doubles, so the size halves from 8 to 4.
    s.h.Pinch({540, 960}, 400, 800, 5);  // spread: zoom in
    EXPECT_NEAR(s.zoom->Zoom(), 4.0f, 1e-3f);
    EXPECT_NEAR(s.cam->GetTransform().Position().x, 0.0f, 1e-4f);  // no pan from a pinch
    // The ratio 800 / 100 would give 4 * 8 = 32, which is held at 12. The next pinch would give 12
    // / 10 = 1.2 and is held at 3.
    s.h.Pinch({540, 960}, 800, 100, 5);  // pinch: out, stopped at the maximum
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 12.0f);
    s.h.Pinch({540, 960}, 100, 1000, 5);
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 3.0f);
}

TEST(GestureTest, TheZoomValueIsTheCamerasSizeAndWritesAreClamped) {
    MapScene s;
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 8.0f);
    EXPECT_FLOAT_EQ(s.zoom->MaxZoom(), 12.0f);
    s.zoom->SetZoom(11.5f);
    EXPECT_FLOAT_EQ(s.cam->orthographicSize, 11.5f);
    s.zoom->SetZoom(50.0f);
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 12.0f);
    // NaN compares false with both limits, so a clamp made of comparisons alone could pass it on
    // to the camera.
    s.zoom->SetZoom(std::nanf(""));
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 12.0f);
}

TEST(GestureTest, TheWheelZoomsUnlessThePointerIsOverUi) {
    MapScene s;
    s.h.Wheel(1.0f, {540, 960});
    // One step divides by 1.1. The two steps back then multiply by 1.1 twice, which ends at 8.8.
    EXPECT_NEAR(s.zoom->Zoom(), 8.0f / 1.1f, 1e-4f);
    s.h.Wheel(-2.0f, {540, 960});
    EXPECT_NEAR(s.zoom->Zoom(), 8.0f * 1.1f, 1e-4f);

    engine::Canvas* canvas = uitest::MakeCanvas(s.h.Rt());
    uitest::MakePanel(s.h.Rt(), &canvas->GetGameObject(), "Panel", {0, 0}, {400, 400});
    const float before = s.zoom->Zoom();
    // Three steps would give about 6.6, well within the limits, so an unchanged zoom can only come
    // from the panel.
    s.h.Wheel(3.0f, {540, 960});
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), before);
}

TEST(GestureTest, TouchesThatBeganOnUiNeitherPanNorZoom) {
    MapScene s;
    engine::Canvas* canvas = uitest::MakeCanvas(s.h.Rt());
    uitest::MakePanel(s.h.Rt(), &canvas->GetGameObject(), "Slider", {0, 0}, {1080, 400});
    s.h.Drag({540, 960}, {900, 100}, 5);  // starts on the panel, leaves it
    EXPECT_EQ(s.cam->GetTransform().Position(), Vector3(0, 0, -10));
    // The fingers start 100 to either side of the centre, which is on the panel in any direction.
    s.h.Pinch({540, 960}, 200, 600, 4);
    EXPECT_FLOAT_EQ(s.zoom->Zoom(), 8.0f);
}
