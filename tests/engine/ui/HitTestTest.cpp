/*
 * Checks which object a touch reaches, UI graphics before world colliders, and when a press and
 * release count as a click or a tap. The tests build a small scene with the uitest builders, then
 * either ask the event system directly what lies at a point or play touches and count the calls
 * that arrive at listeners. The direct queries need no frame to be run, while touches take effect
 * as frames pass. The last test does without the Harness and feeds a bare runtime by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/headless/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Input.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Harness;
using engine::Vector2;

namespace {

// Middle of the 1080 x 1920 screen the Harness starts with: 1080 / 2 and 1920 / 2. Offsets added
// to it below count one canvas unit as one pixel.
constexpr Vector2 kCentre{540, 960};

// A miss becomes a name too, so hits and misses are checked in the same way and a failure prints
// names instead of addresses. No object here may be called "none".
std::string NameOf(const engine::Component* c) {
    return c != nullptr ? c->GetGameObject().Name() : "none";
}

}  // namespace

TEST(HitTestTest, TheTopmostGraphicUnderThePointWins) {
    Harness h;
    engine::Canvas* low = uitest::MakeCanvas(h.Rt(), "Low", 0);
    engine::Canvas* high = uitest::MakeCanvas(h.Rt(), "High", 5);
    engine::Canvas* later = uitest::MakeCanvas(h.Rt(), "Later", 0);
    engine::GameObject* lowRoot = &low->GetGameObject();
    // Covers x 40..1040 and y 460..1460. The probe at +450 (x = 990) is inside it but past Front,
    // which ends at x = 740.
    uitest::MakePanel(h.Rt(), lowRoot, "Back", {0, 0}, {1000, 1000});
    engine::Image* front = uitest::MakePanel(h.Rt(), lowRoot, "Front", {0, 0}, {400, 400});
    uitest::MakePanel(h.Rt(), &front->GetGameObject(), "Child", {100, 0}, {100, 100});
    // Covers y 1160..1360, just above Front's upper edge at 1160, so at +300 only Back and Top
    // compete. LaterPanel mirrors this below the centre.
    uitest::MakePanel(h.Rt(), &high->GetGameObject(), "Top", {0, 300}, {200, 200});
    uitest::MakePanel(h.Rt(), &later->GetGameObject(), "LaterPanel", {0, -300}, {200, 200});
    engine::EventSystem& ev = h.Events();

    EXPECT_EQ(NameOf(ev.RaycastUi(kCentre)), "Front");                    // later sibling on top
    EXPECT_EQ(NameOf(ev.RaycastUi(kCentre + Vector2{100, 0})), "Child");  // children over parents
    EXPECT_EQ(NameOf(ev.RaycastUi(kCentre + Vector2{0, 300})), "Top");    // higher sort order
    EXPECT_EQ(NameOf(ev.RaycastUi(kCentre + Vector2{0, -300})), "LaterPanel");  // equal order
    EXPECT_EQ(NameOf(ev.RaycastUi(kCentre + Vector2{450, 0})), "Back");
    EXPECT_EQ(NameOf(ev.RaycastUi({10, 10})), "none");

    // -1 puts the whole canvas under Low's 0, so Back now covers Top at the same point. No frame
    // runs in between: the order has to be read at the time of the raycast.
    high->sortingOrder = -1;
    EXPECT_EQ(NameOf(ev.RaycastUi(kCentre + Vector2{0, 300})), "Back");
}

TEST(HitTestTest, OnlyActiveEnabledRaycastTargetsCount) {
    Harness h;
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::GameObject* root = &canvas->GetGameObject();
    uitest::MakePanel(h.Rt(), root, "Back", {0, 0}, {1000, 1000});
    engine::Image* glass = uitest::MakePanel(h.Rt(), root, "Glass", {0, 0}, {400, 400});
    engine::Image* off = uitest::MakePanel(h.Rt(), root, "Off", {0, 0}, {400, 400});
    engine::Image* hidden = uitest::MakePanel(h.Rt(), root, "Hidden", {0, 0}, {400, 400});
    // Glass, Off and Hidden all cover Back at the centre, and each is ruled out by a different
    // switch: the graphic's flag, the component, the object. If one switch were ignored, that
    // panel's name would come back instead of Back.
    glass->raycastTarget = false;
    off->SetEnabled(false);
    hidden->GetGameObject().SetActive(false);
    // Created last, so it would lie above all the panels if it counted. Its raycast flag is left
    // at the default on purpose of the check below.
    engine::GameObject* label = h.Rt().CreateObject("Label", root);
    label->AddComponent<engine::RectTransform>()->sizeDelta = {400, 400};
    label->AddComponent<engine::TextLabel>()->text = "text does not block by default";

    EXPECT_EQ(NameOf(h.Events().RaycastUi(kCentre)), "Back");
    // Back itself stays active and enabled; turning off its canvas is enough to take it out.
    canvas->SetEnabled(false);
    EXPECT_EQ(NameOf(h.Events().RaycastUi(kCentre)), "none");
}

TEST(HitTestTest, ATouchOnAGraphicGoesToTheNearestControlAboveIt) {
    Harness h;
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::Button* button =
        uitest::MakeButton(h.Rt(), &canvas->GetGameObject(), "Upgrade", {0, 0}, {400, 200});
    // The icon has no control of its own, so the event system has to climb from the graphic that
    // was hit to its parent to find the button.
    engine::Image* icon =
        uitest::MakePanel(h.Rt(), &button->GetGameObject(), "Icon", {0, 0}, {50, 50});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    EXPECT_EQ(h.Events().ControlAt(kCentre), button);
    h.Tap(kCentre);  // the icon is hit, the button clicks
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(h.Events().RaycastUi(kCentre), icon);
}

TEST(HitTestTest, UiComesBeforeTheWorldAndTheWorldOrderIsBySortingOrder) {
    Harness h;
    // The camera stands at the origin, so the screen centre maps to world (0, 0), where all three
    // targets sit.
    uitest::MakeCamera(h.Rt());
    engine::TapCollider* a = uitest::MakeTapTarget(h.Rt(), "A", {0, 0, 0}, 1.0f);
    engine::TapCollider* b = uitest::MakeTapTarget(h.Rt(), "B", {0, 0, 0}, 1.0f);
    engine::TapCollider* c = uitest::MakeTapTarget(h.Rt(), "C", {0, 0, 0}, 1.0f);
    engine::EventSystem& ev = h.Events();
    EXPECT_EQ(NameOf(ev.RaycastWorld(kCentre)), "C");  // equal: the later in hierarchy order
    // Depth grows with z, so C is now 1 away while A and B tie at 0. B wins that tie as the later
    // one.
    c->GetTransform().SetPosition({0, 0, 1});
    EXPECT_EQ(NameOf(ev.RaycastWorld(kCentre)), "B");  // nearer the camera
    // An order of 3 against B's 0 outweighs B's later place in the hierarchy.
    a->sortingOrder = 3;
    EXPECT_EQ(NameOf(ev.RaycastWorld(kCentre)), "A");
    a->SetEnabled(false);
    EXPECT_EQ(NameOf(ev.RaycastWorld(kCentre)), "B");
    (void)b;

    int taps = 0;
    auto sub = b->onTap.Subscribe([&] { ++taps; });
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    // Full screen width and 150 up and down from the centre. It has an image but no button, so it
    // stops the touch although nothing on it reacts.
    engine::Image* bar =
        uitest::MakePanel(h.Rt(), &canvas->GetGameObject(), "Bar", {0, 0}, {1080, 300});
    h.Tap(kCentre);
    EXPECT_EQ(taps, 0);  // the bar is over the station
    // With the bar gone the same tap falls through to B, since A is disabled and C is farther
    // away.
    bar->GetGameObject().SetActive(false);
    h.Tap(kCentre);
    EXPECT_EQ(taps, 1);
}

TEST(HitTestTest, AWorldTapIsAPressAndReleaseThatDidNotDrag) {
    struct Case {
        const char* what;
        Vector2 up;
        bool cancel;
        int taps;
    };
    // The wobble ends about 17 pixels from the press and the drag 60, so the limit between tap and
    // drag must lie between the two. Its exact value is not pinned here.
    const Case cases[] = {
        {"still", kCentre, false, 1},
        {"a small wobble", kCentre + Vector2{12, -12}, false, 1},
        {"a drag (a pan)", kCentre + Vector2{60, 0}, false, 0},
        {"cancelled", kCentre, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case, so no touch or camera state carries over from the one
        // before.
        Harness h;
        uitest::MakeCamera(h.Rt());
        engine::TapCollider* station = uitest::MakeTapTarget(h.Rt(), "Station", {0, 0, 0}, 1.0f);
        int taps = 0;
        auto sub = station->onTap.Subscribe([&] { ++taps; });
        h.TouchDown(kCentre);
        // A frame after each step keeps press, move and release apart. Without it the move would
        // be folded into the frame in which the touch begins.
        h.RunFrames(1);
        h.TouchMove(c.up);
        h.RunFrames(1);
        if (c.cancel) {
            // Takes the place of the release: the finger never moved, yet no tap may come of it.
            h.GetInput().TouchCancel(0);
        } else {
            h.TouchUp(c.up);
        }
        h.RunFrames(1);
        EXPECT_EQ(taps, c.taps);
    }
}

TEST(HitTestTest, DestroyingTheTappedObjectInItsHandlerIsSafe) {
    Harness h;
    uitest::MakeCamera(h.Rt());
    engine::TapCollider* station = uitest::MakeTapTarget(h.Rt(), "Station", {0, 0, 0}, 1.0f);
    int taps = 0;
    auto sub = station->onTap.Subscribe([&] {
        ++taps;
        // Destroys the object that owns the signal being raised at this moment. The station
        // pointer must not be used after this.
        h.Rt().Destroy(&station->GetGameObject());
    });
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::Button* close = uitest::MakeButton(h.Rt(), &canvas->GetGameObject(), "Close", {0, 500});
    // Goes one step further than the station: the click removes the button's parent, and the
    // button with it.
    close->onClick.AddListener([&] { h.Rt().Destroy(&canvas->GetGameObject()); });

    h.Tap(kCentre);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(h.Find("Station"), nullptr);
    ASSERT_TRUE(h.TapObject("Canvas/Close"));
    EXPECT_EQ(h.Find("Canvas"), nullptr);
    // There is no expectation here, only that the tap runs through. An event system still holding
    // the destroyed button would reach for it now.
    h.Tap(kCentre + Vector2{0, 500});  // nothing left there
}

TEST(HitTestTest, TheBoxColliderTurnsWithItsObject) {
    Harness h;
    engine::TapCollider* box = uitest::MakeTapTarget(h.Rt(), "Box", {1, 1, 0});
    box->shape = engine::TapShape::Box;
    // Around (1, 1) this covers x -1..3 and y 0.5..1.5, so (2.9, 1) is inside and (1, 2) is above
    // it.
    box->size = {4, 1};
    EXPECT_TRUE(box->ContainsWorldPoint({2.9f, 1.0f}));
    EXPECT_FALSE(box->ContainsWorldPoint({1.0f, 2.0f}));
    // After the quarter turn the long side stands upright: x 0.5..1.5 and y -1..3, which swaps the
    // two results.
    box->GetTransform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_FALSE(box->ContainsWorldPoint({2.9f, 1.0f}));
    EXPECT_TRUE(box->ContainsWorldPoint({1.0f, 2.9f}));
    // Scale applies along the box's own axes. Its local y now lies along world x, so the box
    // covers x 0..2 and takes in 1.9.
    box->GetTransform().SetLocalScale({1, 2, 1});  // the short side doubles
    EXPECT_TRUE(box->ContainsWorldPoint({1.9f, 1.0f}));

    engine::TapCollider* circle = uitest::MakeTapTarget(h.Rt(), "Circle", {0, 0, 0}, 1.0f);
    // The centre moves to (2, 0) and the circle covers x 1..3. The point at 0.5 is within the
    // radius of the object's position, but not of the offset centre.
    circle->offset = {2, 0};
    EXPECT_TRUE(circle->ContainsWorldPoint({2.9f, 0.0f}));
    EXPECT_FALSE(circle->ContainsWorldPoint({0.5f, 0.0f}));
}

TEST(HitTestTest, ACanvasInstallsTheEventSystemWhereOnlyInputIsFed) {
    // Only Input is registered by hand. The event system checked for below has to come from adding
    // the canvas.
    engine::Runtime rt;
    auto& input = rt.EmplaceService<engine::Input>(rt);
    engine::Canvas* canvas = uitest::MakeCanvas(rt);
    engine::Button* button = uitest::MakeButton(rt, &canvas->GetGameObject(), "Ok", {0, 0});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ASSERT_NE(rt.GetService<engine::EventSystem>(), nullptr);
    input.TouchDown(0, kCentre);
    // Input is queued until a tick, so press and release each get their own frame of 1/60 s.
    rt.Tick(1.0 / 60.0);
    input.TouchUp(0, kCentre);
    rt.Tick(1.0 / 60.0);
    EXPECT_EQ(clicks, 1);
}
