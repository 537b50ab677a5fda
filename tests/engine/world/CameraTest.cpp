/*
 * Checks the conversion between world units and screen pixels, the choice of the main camera, and
 * the limits Screen puts on its own values. The camera takes its width from the screen's aspect
 * and its height from the zoom, so changes to either show in the next call without a frame being
 * run. The Screen test stands alone and needs no runtime.
 */
#include "engine/world/Camera.h"

#include <gtest/gtest.h>

#include "engine/headless/Harness.h"
#include "engine/world/Screen.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Harness;
using engine::Vector3;

TEST(CameraTest, ConvertsBetweenWorldAndScreenPixelsFromTheBottomLeft) {
    Harness h;
    engine::Camera* cam = uitest::MakeCamera(h.Rt(), {10, 20, -10}, 5.0f);
    // 1080 x 1920: the view is 5.625 x 10 world units around (10, 20).
    EXPECT_FLOAT_EQ(cam->Aspect(), 1080.0f / 1920.0f);
    // Half the height times the aspect: 5 * 0.5625.
    EXPECT_FLOAT_EQ(cam->HalfWidth(), 2.8125f);

    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // One world unit is 1920 / 10 = 192 pixels, so (11, 21) lands 192 right of and above the
    // centre. Screen z is the distance from the camera's plane: 0 - (-10) = 10.
    const Case cases[] = {
        {{10, 20, 0}, {540, 960, 10}},              // centre, 10 in front of the camera
        {{10 - 2.8125f, 15, 0}, {0, 0, 10}},        // bottom-left corner
        {{10 + 2.8125f, 25, 0}, {1080, 1920, 10}},  // top-right corner
        {{11, 21, -10}, {540 + 192, 960 + 192, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-5f);
        const Vector3 back = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
        EXPECT_NEAR(back.z, c.world.z, 1e-5f);
    }
    const engine::Rect view = cam->WorldViewRect();
    EXPECT_FLOAT_EQ(view.x, 10 - 2.8125f);
    EXPECT_FLOAT_EQ(view.height, 10.0f);
}

TEST(CameraTest, FollowsTheScreenSizeAndTheZoomWhenAsked) {
    Harness h;
    engine::Camera* cam = uitest::MakeCamera(h.Rt(), {}, 5.0f);
    h.GetScreen().SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(cam->HalfWidth(), 5.0f * 1920.0f / 1080.0f);
    cam->orthographicSize = 2.5f;
    // The half height is now 2.5, so y = 2.5 is the upper edge of the 1080 pixel high screen.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 2.5f, 0}).y, 1080.0f, 1e-3f);
}

TEST(CameraTest, MainIsTheFirstEnabledMainCameraOnAnActiveObject) {
    Harness h;
    EXPECT_EQ(engine::Camera::Main(h.Rt()), nullptr);
    engine::Camera* first = uitest::MakeCamera(h.Rt());
    engine::Camera* second = uitest::MakeCamera(h.Rt());
    engine::Camera* overlay = uitest::MakeCamera(h.Rt());
    // Never a candidate from here on: when the other two are off, the result is null and not this
    // one.
    overlay->isMain = false;
    EXPECT_EQ(engine::Camera::Main(h.Rt()), first);
    first->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(h.Rt()), second);
    second->GetGameObject().SetActive(false);
    EXPECT_EQ(engine::Camera::Main(h.Rt()), nullptr);
    // The first camera takes its place back; the second is still on an inactive object.
    first->SetEnabled(true);
    EXPECT_EQ(engine::Camera::Main(h.Rt()), first);
    h.Rt().Destroy(&first->GetGameObject());
    EXPECT_EQ(engine::Camera::Main(h.Rt()), nullptr);
}

TEST(CameraTest, AnInstantiatedCameraRegistersItself) {
    Harness h;
    // The template's own camera must not count as live, only that of the copy made from it.
    engine::GameObject* prefab = h.Rt().CreateTemplate("CameraPrefab");
    prefab->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(h.Rt()), nullptr);
    engine::GameObject* copy = h.Rt().Instantiate(*prefab);
    EXPECT_EQ(engine::Camera::Main(h.Rt()), copy->GetComponent<engine::Camera>());
}

TEST(ScreenTest, KeepsItsSizeAndSafeAreaSane) {
    engine::Screen s;
    EXPECT_EQ(s.SafeArea(), (engine::Rect{0, 0, 1080, 1920}));
    // Zero and negative sides are raised to 1, so a ratio of the two stays defined.
    s.SetSize(0, -5);
    EXPECT_EQ(s.Width(), 1);
    EXPECT_EQ(s.Height(), 1);
    s.SetSize(1170, 2532);
    EXPECT_EQ(s.SafeArea(), (engine::Rect{0, 0, 1170, 2532}));
    s.SetSafeArea({0, 102, 1170, 2346});
    EXPECT_EQ(s.SafeArea(), (engine::Rect{0, 102, 1170, 2346}));
    // The left edge moves from -50 to 0 and the right one from 4950 to 1170. The upper edge, 2600,
    // is cut to 2532, which leaves a height of 32.
    s.SetSafeArea({-50, 2500, 5000, 100});  // clipped to the screen
    EXPECT_EQ(s.SafeArea(), (engine::Rect{0, 2500, 1170, 32}));
}
