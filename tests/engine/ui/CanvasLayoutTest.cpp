/*
 * Checks how rectangles under a canvas are sized and placed, from anchors, pivot, size and screen
 * to the Transforms that come out. A test builds its own Harness, makes a canvas through the
 * uitest helpers, hangs RectTransforms under it and compares the results with rectangles worked
 * out by hand. The expected numbers rest on a 1080 x 1920 reference, so the canvas centre is (540,
 * 960) and one unit is one pixel on the default screen. Reading a rectangle lays it out on the
 * spot, while RefreshLayout and RunFrames lay out the canvas, and several tests depend on which of
 * these happens first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/headless/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Screen.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Canvas;
using engine::CanvasScaleMode;
using engine::Harness;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Compares the four numbers separately, so a failure names the coordinate that is off. The
// tolerance absorbs float rounding from scaling and rotation.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// A 400 × 400 panel in the middle of the canvas with a 40 × 40 badge 10 units inside its
// top-right corner.
struct PanelWithBadge {
    RectTransform* panel;
    RectTransform* badge;
};
// The badge keeps its default centred pivot, so the offset of -10 applies to its centre. In a 400
// x 400 panel that centre is at 200 - 10 = 190 from the panel's centre on both axes, and the
// 40-unit badge spans 170 to 210, reaching past the panel's corner. Both pointers belong to the
// runtime in the harness and must not outlive it.
PanelWithBadge MakePanelWithBadge(Harness& h, Canvas& canvas) {
    RectTransform* panel =
        uitest::MakeRect(h.Rt(), &canvas.GetGameObject(), "Panel", {0, 0}, {400, 400});
    RectTransform* badge =
        h.Rt().CreateObject("Badge", &panel->GetGameObject())->AddComponent<RectTransform>();
    badge->SetAnchors({1, 1}, {1, 1});
    badge->sizeDelta = {40, 40};
    badge->SetAnchoredPosition({-10, -10});
    return {panel, badge};
}

}  // namespace

TEST(CanvasLayoutTest, ScaleFactorFollowsTheModeAndTheScreen) {
    struct Case {
        int w, h;
        CanvasScaleMode mode;
        float match;
        float expected;
    };
    // With a 1080 x 1920 reference, a 1920 x 1080 screen has a width ratio of 1.778 and a height
    // ratio of 0.5625. Expand takes the smaller, Shrink the larger, and the match value blends
    // from width at 0 to height at 1. The blend is made on logarithms: ratios 2 and 1/2 at 0.5
    // average to 0 there, which gives a factor of 1, where a plain average would give 1.25.
    const Case cases[] = {
        {1080, 1920, CanvasScaleMode::Expand, 0, 1.0f},
        {540, 960, CanvasScaleMode::Expand, 0, 0.5f},
        {1920, 1080, CanvasScaleMode::Expand, 0, 1080.0f / 1920.0f},  // fits the height
        {1080, 2400, CanvasScaleMode::Expand, 0, 1.0f},               // fits the width
        {1920, 1080, CanvasScaleMode::Shrink, 0, 1920.0f / 1080.0f},
        {1920, 1080, CanvasScaleMode::MatchWidthOrHeight, 0, 1920.0f / 1080.0f},
        {1920, 1080, CanvasScaleMode::MatchWidthOrHeight, 1, 1080.0f / 1920.0f},
        {2160, 960, CanvasScaleMode::MatchWidthOrHeight, 0.5f, 1.0f},  // 2 and 1/2 in log space
        {1920, 1080, CanvasScaleMode::ConstantPixelSize, 0, 1.0f},
    };
    for (const Case& c : cases) {
        Harness h({.screenWidth = c.w, .screenHeight = c.h});
        Canvas* canvas = uitest::MakeCanvas(h.Rt());
        canvas->scaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-5f) << c.w << "x" << c.h;
        const Vector2 size = canvas->Size();
        // Size and factor must multiply back to the screen's pixels in all modes. The tolerance is
        // wider than for the factor because its rounding error is multiplied by sizes in the
        // thousands.
        EXPECT_NEAR(size.x * canvas->ScaleFactor(), static_cast<float>(c.w), 1e-2f);
        EXPECT_NEAR(size.y * canvas->ScaleFactor(), static_cast<float>(c.h), 1e-2f);
    }
}

TEST(CanvasLayoutTest, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect canvasRect;  // canvas units from the canvas's bottom-left
    };
    // Size is the anchor span plus sizeDelta, and the anchored position moves the pivot from its
    // reference point between the anchors. For the bottom bar the width is 1080 - 40 = 1040 and
    // the pivot is at x = 540, so the left edge is 540 - 520 = 20. For the top-left case the pivot
    // is at y = 1920 - 30 = 1890 and is also the top edge, so the bottom is 1890 - 120 = 1770.
    const Case cases[] = {
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {0, 0},
         {440, 910, 200, 100}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {300, 120},
         {20, -30},
         {20, 1920 - 30 - 120, 300, 120}},
        {"bottom bar stretched",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {-40, 150},
         {0, 10},
         {20, 10, 1040, 150}},
        {"full stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-100, -200},
         {0, 0},
         {50, 100, 980, 1720}},
        {"right edge, pivot right",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {100, 100},
         {-10, 0},
         {1080 - 110, 910, 100, 100}},
    };
    for (const Case& c : cases) {
        Harness h;
        Canvas* canvas = uitest::MakeCanvas(h.Rt());
        RectTransform* rt =
            h.Rt().CreateObject("R", &canvas->GetGameObject())->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->SetAnchoredPosition(c.anchored);
        SCOPED_TRACE(c.what);
        ExpectRect(rt->CanvasRect(), c.canvasRect);
        ExpectRect(rt->ScreenRect(), c.canvasRect);  // 1 pixel per unit on the default screen
        // Reading the position back after the layout must return exactly what was set, with no
        // drift from the conversion to a local position and back.
        EXPECT_EQ(rt->AnchoredPosition(), c.anchored);
    }
}

TEST(CanvasLayoutTest, ANewElementSitsAtItsAnchors) {
    Harness h;
    Canvas* canvas = uitest::MakeCanvas(h.Rt());
    RectTransform* rt =
        h.Rt().CreateObject("R", &canvas->GetGameObject())->AddComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->sizeDelta = {100, 100};
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(0, 0));
    // The centred pivot sits on the canvas's top-left corner (0, 1920), so half of the element
    // lies outside: x = 0 - 50 and y = 1920 - 50. Changing the anchors of an element nobody has
    // positioned must leave its offset at zero.
    ExpectRect(rt->CanvasRect(), {-50, 1870, 100, 100});
}

TEST(CanvasLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    Harness h;
    Canvas* canvas = uitest::MakeCanvas(h.Rt());
    RectTransform* rt = uitest::MakeRect(h.Rt(), &canvas->GetGameObject(), "R", {0, 0}, {100, 100});
    // Writes the Transform directly, going round the RectTransform. With centred anchors and pivot
    // the local position equals the anchored position, so the centre lands at (660, 920) and the
    // lower-left corner at (610, 870).
    rt->GetTransform().SetLocalPosition({120, -40, 0});
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(120, -40));
    ExpectRect(rt->CanvasRect(), {540 + 70, 960 - 90, 100, 100});
}

TEST(CanvasLayoutTest, AParentsNewSizeKeepsTheChildsAnchoredPosition) {
    Harness h;
    Canvas* canvas = uitest::MakeCanvas(h.Rt());
    auto [panel, badge] = MakePanelWithBadge(h, *canvas);
    // The -30 is the 10-unit offset plus half of the 40-unit badge, measured from the panel's
    // top-right corner.
    ExpectRect(badge->CanvasRect(), {540 + 200 - 30, 960 + 200 - 30, 40, 40});

    // The half size goes from (200, 200) to (300, 100), so the corner moves right and down and the
    // badge must go with it. Its offset from the corner is what stays fixed, not its local
    // position.
    panel->sizeDelta = {600, 200};
    canvas->RefreshLayout();
    EXPECT_EQ(badge->AnchoredPosition(), Vector2(-10, -10));
    ExpectRect(badge->CanvasRect(), {540 + 300 - 30, 960 + 100 - 30, 40, 40});
}

// Hidden branches are skipped by the layout; shown again, they follow what changed meanwhile.
TEST(CanvasLayoutTest, AHiddenBranchIsLaidOutAgainOnceShown) {
    Harness h;
    Canvas* canvas = uitest::MakeCanvas(h.Rt());
    auto [panel, badge] = MakePanelWithBadge(h, *canvas);
    // The frame must run between the resize and the reactivation, so that a layout pass goes by
    // while the branch is hidden. Without it the test would not show that a skipped change is
    // still caught up with later.
    panel->GetGameObject().SetActive(false);
    panel->sizeDelta = {600, 200};
    h.RunFrames(1);

    panel->GetGameObject().SetActive(true);
    h.RunFrames(1);
    EXPECT_EQ(badge->AnchoredPosition(), Vector2(-10, -10));
    ExpectRect(badge->CanvasRect(), {540 + 300 - 30, 960 + 100 - 30, 40, 40});
}

// What each frame's own layout leaves in the Transforms, read without asking the rectangles
// (which would lay themselves out): a still canvas picks up every kind of change at the next
// frame, and nothing else moves.
TEST(CanvasLayoutTest, EachFrameTheTransformsFollowWhatChanged) {
    Harness h;
    Canvas* canvas = uitest::MakeCanvas(h.Rt());
    auto [panel, badge] = MakePanelWithBadge(h, *canvas);
    // Positions are read through this Transform because AnchoredPosition or CanvasRect would
    // trigger a layout themselves and hide a change that the frame missed.
    const engine::Transform& placed = badge->GetTransform();
    // The steps share one panel and badge and build on each other, so their order matters. Moving
    // the badge to (5, 6) in a 600 x 200 panel, with anchors at the corner (-300, -100), makes its
    // offset (305, 106). In a 400 x 400 panel that gives -200 + 305 = 105 and -200 + 106 = -94,
    // and in a 200 x 200 panel (205, 6).
    const struct {
        const char* what;
        std::function<void()> change;
        Vector2 local;  // the badge's position in the panel, from the panel's centre
    } steps[] = {
        {"nothing changes", [] {}, {190, 190}},
        {"the parent grows",
         [&] {
             panel->sizeDelta = {600, 200};
         },
         {290, 90}},
        {"the anchors move",
         [&] {
             badge->SetAnchors({0, 0}, {0, 0});
         },
         {-310, -110}},
        {"the Transform is moved",
         [&] {
             badge->GetTransform().SetLocalPosition({5, 6, 0});
         },
         {5, 6}},
        {"the parent shrinks: the moved badge keeps its place from the anchors",
         [&] {
             panel->sizeDelta = {400, 400};
         },
         {105, -94}},
        {"the parent is resized while hidden",
         [&] {
             panel->GetGameObject().SetActive(false);
             panel->sizeDelta = {200, 200};
             h.RunFrames(1);
             panel->GetGameObject().SetActive(true);
         },
         {205, 6}},
        {"the anchors change and change back around a question",
         [&] {
             badge->SetAnchors({1, 1}, {1, 1});
             (void)badge->AnchoredPosition();  // lays the badge out at the other anchors
             badge->SetAnchors({0, 0}, {0, 0});
         },
         {205, 6}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        h.RunFrames(1);
        EXPECT_EQ(placed.LocalPosition().XY(), step.local);
        // A second frame without changes must leave the position alone, which catches a layout
        // that adds its offset again or settles a frame late.
        h.RunFrames(1);
        EXPECT_EQ(placed.LocalPosition().XY(), step.local);
    }
}

TEST(CanvasLayoutTest, ScaleAndRotationOfTheChainApply) {
    Harness h;
    Canvas* canvas = uitest::MakeCanvas(h.Rt());
    RectTransform* panel =
        uitest::MakeRect(h.Rt(), &canvas->GetGameObject(), "Panel", {0, 0}, {200, 100});
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // Scaling works around the centred pivot: 200 x 100 at half scale is 100 x 50 about (540,
    // 960), so the corner is (490, 935).
    ExpectRect(panel->ScreenRect(), {490, 935, 100, 50});
    // The scale is put back first so that the rotation is measured alone. A quarter turn swaps the
    // sides, giving 100 x 200 around the same centre.
    panel->GetTransform().SetLocalScale({1, 1, 1});
    panel->GetTransform().SetLocalEulerAngles({0, 0, 90});
    ExpectRect(panel->ScreenRect(), {490, 860, 100, 200});
}

TEST(CanvasLayoutTest, ScreenPointsConvertToLocalPointsOnAScaledScreen) {
    Harness h({.screenWidth = 540, .screenHeight = 960});
    Canvas* canvas = uitest::MakeCanvas(h.Rt());  // half a pixel per canvas unit
    RectTransform* rt =
        uitest::MakeRect(h.Rt(), &canvas->GetGameObject(), "R", {100, 0}, {200, 200});
    Vector2 local;
    // The rectangle's centre is 100 units right of the middle, which is 50 pixels here, at (320,
    // 480). A point 25 pixels above it is 25 / 0.5 = 50 local units up. Local points count from
    // the pivot.
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({270 + 50, 480 + 25}, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_NEAR(local.y, 50.0f, 1e-3f);
    EXPECT_TRUE(rt->ContainsScreenPoint({320, 480}));
    // The 200 units cover 100 pixels, from x = 270 to 370, so 260 misses by 10 pixels. Forgetting
    // the scale would make the rectangle reach 220 and count this as a hit.
    EXPECT_FALSE(rt->ContainsScreenPoint({260, 480}));
    const Vector2 back = rt->LocalPointToScreenPoint({0, 50});
    EXPECT_NEAR(back.x, 320.0f, 1e-3f);
    EXPECT_NEAR(back.y, 505.0f, 1e-3f);
    EXPECT_NEAR(canvas->ScreenToCanvasPoint({270, 480}).x, 540.0f, 1e-3f);
    EXPECT_NEAR(canvas->CanvasToScreenPoint({1080, 1920}).y, 960.0f, 1e-3f);
}

TEST(CanvasLayoutTest, ACameraCanvasPutsUiOverTheWorldPointItIsPlacedAt) {
    Harness h;
    engine::Camera* cam = uitest::MakeCamera(h.Rt(), {3, 4, -10}, 5.0f);
    Canvas* canvas = uitest::MakeCanvas(h.Rt());
    canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    canvas->worldCamera = engine::Ref<engine::Camera>(cam);
    RectTransform* button =
        uitest::MakeRect(h.Rt(), &canvas->GetGameObject(), "Buy", {0, 0}, {200, 100});

    // Lays the canvas out under the camera before the button is given a world position, because
    // that position is turned into a local one through the canvas's own placement. The button
    // keeps its z so that it stays in the canvas plane.
    canvas->RefreshLayout();
    button->GetTransform().SetPosition({4, 6, button->GetTransform().Position().z});
    const Vector2 expected = cam->WorldToScreenPoint({4, 6, 0}).XY();
    const Vector2 centre = button->ScreenPointOf({0.5f, 0.5f});
    EXPECT_NEAR(centre.x, expected.x, 0.05f);
    EXPECT_NEAR(centre.y, expected.y, 0.05f);
    // The element keeps its size on screen whatever the zoom.
    EXPECT_NEAR(button->ScreenRect().width, 200.0f, 0.05f);
    // Halving the orthographic size zooms in twofold, so the canvas must shrink in the world by
    // the same factor for the button to stay 200 pixels wide.
    cam->orthographicSize = 2.5f;
    canvas->RefreshLayout();
    EXPECT_NEAR(button->ScreenRect().width, 200.0f, 0.05f);

    // A world point converted to the screen, then to a local point of the canvas rectangle.
    Vector2 local;
    // The world point lies straight ahead of the camera, so it projects to the middle of the
    // screen, which is the origin of the canvas rectangle.
    ASSERT_TRUE(canvas->GetRectTransform().ScreenPointToLocalPoint(
        cam->WorldToScreenPoint({3, 4, 0}).XY(), local, cam));
    EXPECT_NEAR(local.x, 0.0f, 1e-2f);
    EXPECT_NEAR(local.y, 0.0f, 1e-2f);
}

TEST(CanvasLayoutTest, TheSafeAreaIsGivenInCanvasSpace) {
    Harness h({.screenWidth = 1080, .screenHeight = 2340});
    h.GetScreen().SetSafeArea({0, 60, 1080, 2160});
    Canvas* canvas = uitest::MakeCanvas(h.Rt());  // Expand: 1 pixel per unit, 1080 x 2340
    // SafeArea counts from the canvas's centre, half of 1080 x 2340 away from the corner, while
    // ScreenRect below counts from the bottom-left of the screen. The same area therefore starts
    // at (-540, -1110) here and at (0, 60) there.
    ExpectRect(canvas->SafeArea(), {-540, -1170 + 60, 1080, 2160});

    RectTransform& safe = canvas->SafeAreaRect();
    EXPECT_EQ(safe.GetGameObject().Path(), "Canvas/SafeArea");
    canvas->RefreshLayout();
    ExpectRect(safe.ScreenRect(), {0, 60, 1080, 2160});
    h.GetScreen().SetSafeArea({0, 0, 1080, 2000});  // the notch moves: the rectangle follows
    canvas->RefreshLayout();
    ExpectRect(safe.ScreenRect(), {0, 0, 1080, 2000});
    // Asking again must return the same object, so content parented to it stays in place and no
    // second SafeArea object appears.
    EXPECT_EQ(&canvas->SafeAreaRect(), &safe);
}

TEST(CanvasLayoutTest, AWorldSpaceCanvasLaysOutItsChildrenInItsOwnRectangle) {
    Harness h;
    uitest::MakeCamera(h.Rt(), {0, 0, -10}, 5.0f);
    Canvas* canvas = uitest::MakeCanvas(h.Rt(), "Sign");
    canvas->renderMode = engine::CanvasRenderMode::WorldSpace;
    // In world space the canvas takes its size from its own sizeDelta and not from the screen, so
    // its top-right corner is at (200, 100) from the centre.
    canvas->GetRectTransform().sizeDelta = {400, 200};
    RectTransform* corner =
        h.Rt().CreateObject("Corner", &canvas->GetGameObject())->AddComponent<RectTransform>();
    corner->SetAnchors({1, 1}, {1, 1});
    corner->sizeDelta = {40, 40};
    // Two frames show that the layout neither overwrites the root's size with the screen's nor
    // moves the corner on a later pass.
    for (int frame = 0; frame < 2; ++frame) {
        h.RunFrames(1);
        SCOPED_TRACE(frame);
        EXPECT_EQ(corner->GetTransform().LocalPosition().XY(), Vector2(200, 100));
        EXPECT_EQ(corner->AnchoredPosition(), Vector2(0, 0));
        ExpectRect(canvas->GetRectTransform().LocalRect(), {-200, -100, 400, 200});
    }
}

TEST(CanvasLayoutTest, AWorldSpaceCanvasIsPlacedByItsOwnTransformAndHitThroughTheCamera) {
    Harness h;
    engine::Camera* cam = uitest::MakeCamera(h.Rt(), {0, 0, -10}, 5.0f);
    Canvas* canvas = uitest::MakeCanvas(h.Rt(), "Sign");
    canvas->renderMode = engine::CanvasRenderMode::WorldSpace;
    RectTransform& root = canvas->GetRectTransform();
    root.sizeDelta = {400, 200};
    root.GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    root.SetAnchoredPosition({1, 1});  // a free root: the anchored position is the position
    EXPECT_EQ(root.GetTransform().LocalPosition(), Vector3(1, 1, 0));
    engine::Button* button =
        uitest::MakeButton(h.Rt(), &canvas->GetGameObject(), "Go", {100, 0}, {100, 100});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // The button is 100 units right of the root, and at a scale of 0.01 that is 1 world unit.
    // Added to the root at (1, 1) it gives (2, 1).
    const Vector2 expected = cam->WorldToScreenPoint({2, 1, 0}).XY();
    const Vector2 centre = button->GetComponent<RectTransform>()->ScreenPointOf({0.5f, 0.5f});
    EXPECT_NEAR(centre.x, expected.x, 0.05f);
    EXPECT_NEAR(centre.y, expected.y, 0.05f);
    ASSERT_TRUE(h.TapObject("Sign/Go"));
    EXPECT_EQ(clicks, 1);
}
