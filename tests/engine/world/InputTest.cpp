/*
 * Checks how queued touch, mouse, wheel and text events become the state that is read once a
 * frame. Events wait until the next frame runs, so the tests feed some, run a frame and then look.
 * A finger shows one phase per frame, starting with Began; after Ended or Cancelled it is still
 * listed for that frame and gone in the next.
 */
#include "engine/world/Input.h"

#include <gtest/gtest.h>

#include "engine/headless/Harness.h"

using engine::Harness;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// A missing finger is recorded as a failure and the test goes on without touching a null pointer.
// The fallback cannot hide it from a caller that expects Cancelled, since the failure is already
// noted.
TouchPhase PhaseOf(const engine::Input& input, int finger) {
    const engine::TouchPoint* t = input.FindTouch(finger);
    EXPECT_NE(t, nullptr) << "finger " << finger;
    return t != nullptr ? t->phase : TouchPhase::Cancelled;
}

}  // namespace

TEST(InputTest, ATouchGoesThroughItsPhasesFrameByFrame) {
    Harness h;
    engine::Input& in = h.GetInput();
    h.TouchDown({100, 200}, 7);
    EXPECT_EQ(in.TouchCount(), 0);  // queued until the next frame
    h.RunFrames(1);
    EXPECT_EQ(PhaseOf(in, 7), TouchPhase::Began);
    // GetTouch takes a place in the list, not a finger id: finger 7 is at 0 as the only one down.
    EXPECT_EQ(in.GetTouch(0).position, Vector2(100, 200));
    h.RunFrames(1);
    EXPECT_EQ(PhaseOf(in, 7), TouchPhase::Stationary);
    h.TouchMove({110, 190}, 7);
    h.RunFrames(1);
    EXPECT_EQ(PhaseOf(in, 7), TouchPhase::Moved);
    // Measured from the previous frame: 110 - 100 and 190 - 200.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(10, -10));
    h.RunFrames(1);
    // A frame without a move resets the delta; otherwise a reader would go on moving by the old
    // one.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(0, 0));
    h.TouchUp({110, 190}, 7);
    h.RunFrames(1);
    EXPECT_EQ(PhaseOf(in, 7), TouchPhase::Ended);
    h.RunFrames(1);
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(InputTest, PhasesKeepTheUsualNumbering) {
    // The values are pinned one by one, so inserting or reordering a phase fails here.
    EXPECT_EQ(static_cast<int>(TouchPhase::Began), 0);
    EXPECT_EQ(static_cast<int>(TouchPhase::Moved), 1);
    EXPECT_EQ(static_cast<int>(TouchPhase::Stationary), 2);
    EXPECT_EQ(static_cast<int>(TouchPhase::Ended), 3);
    EXPECT_EQ(static_cast<int>(TouchPhase::Cancelled), 4);
}

TEST(InputTest, ADownAndUpBetweenTwoFramesIsSeenAsBeganThenEnded) {
    Harness h;
    engine::Input& in = h.GetInput();
    h.TouchDown({50, 50}, 1);
    h.TouchMove({60, 50}, 1);
    h.TouchUp({60, 50}, 1);
    h.RunFrames(1);
    EXPECT_EQ(PhaseOf(in, 1), TouchPhase::Began);
    // The move is folded into the first frame, so the touch begins where the finger already is.
    EXPECT_EQ(in.GetTouch(0).position, Vector2(60, 50));
    // The release is held back for a frame of its own. Applied at once, it would hide the Began
    // phase of a quick tap.
    EXPECT_EQ(in.PendingEventCount(), 1u);
    h.RunFrames(1);
    EXPECT_EQ(PhaseOf(in, 1), TouchPhase::Ended);
    h.RunFrames(1);
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(InputTest, SeveralMovesBetweenFramesAddUpToOne) {
    Harness h;
    engine::Input& in = h.GetInput();
    h.TouchDown({0, 0}, 2);
    h.RunFrames(1);
    h.TouchMove({5, 0}, 2);
    h.TouchMove({5, 7}, 2);
    h.TouchMove({9, 7}, 2);
    h.RunFrames(1);
    EXPECT_EQ(PhaseOf(in, 2), TouchPhase::Moved);
    // The steps (5, 0), (0, 7) and (4, 0) add up to (9, 7), while the start position stays where
    // the finger went down.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(9, 7));
    EXPECT_EQ(in.GetTouch(0).startPosition, Vector2(0, 0));
}

TEST(InputTest, FingersAreListedInTheOrderTheyWentDown) {
    Harness h;
    engine::Input& in = h.GetInput();
    h.TouchDown({1, 1}, 5);
    // The lower id goes down second, so sorting by id would fail the checks below.
    h.TouchDown({2, 2}, 3);
    h.RunFrames(1);
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).fingerId, 5);
    EXPECT_EQ(in.GetTouch(1).fingerId, 3);
    h.TouchUp({1, 1}, 5);
    // The first frame shows finger 5 as Ended and the second drops it. Finger 3 then moves up to
    // place 0, so a place in the list is no lasting handle; the finger id is.
    h.RunFrames(2);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 3);
}

TEST(InputTest, TheMouseActsAsOneTouchAndTheWheelAsAPinchForOneFrame) {
    Harness h;
    engine::Input& in = h.GetInput();
    in.MouseMove({300, 400});  // hovering is no touch
    h.RunFrames(1);
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_TRUE(in.MousePresent());
    EXPECT_EQ(in.MousePosition(), Vector2(300, 400));

    in.MouseDown({300, 400});
    // Given in the same frame as the press, and gone from PinchDelta in the next although the
    // button is still held.
    in.Wheel(2.0f);
    h.RunFrames(1);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, engine::kMouseTouchId);
    EXPECT_FLOAT_EQ(in.PinchDelta(), 2.0f);
    in.MouseMove({320, 400});
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(in.PinchDelta(), 0.0f);
    EXPECT_EQ(PhaseOf(in, engine::kMouseTouchId), TouchPhase::Moved);
    in.MouseUp({320, 400});
    h.RunFrames(1);
    EXPECT_EQ(PhaseOf(in, engine::kMouseTouchId), TouchPhase::Ended);
}

TEST(InputTest, CancelAllCancelsEveryFingerIncludingOnesStillQueued) {
    Harness h;
    engine::Input& in = h.GetInput();
    h.TouchDown({1, 1}, 1);
    h.RunFrames(1);
    h.TouchDown({2, 2}, 2);
    // Finger 1 is already down, but finger 2's press is still in the queue. Finger 2 therefore has
    // its Began frame first and is cancelled one frame later, so a reader that sees it begin also
    // sees it end.
    in.CancelAll();
    h.RunFrames(1);
    EXPECT_EQ(PhaseOf(in, 1), TouchPhase::Cancelled);
    EXPECT_EQ(PhaseOf(in, 2), TouchPhase::Began);
    h.RunFrames(1);
    EXPECT_EQ(PhaseOf(in, 2), TouchPhase::Cancelled);
    h.RunFrames(1);
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(InputTest, StrayEventsForUnknownFingersAreIgnored) {
    Harness h;
    engine::Input& in = h.GetInput();
    // Finger 9 never went down. Its events must neither make a touch nor stay behind in the queue.
    h.TouchMove({1, 1}, 9);
    h.TouchUp({1, 1}, 9);
    h.GetInput().TouchCancel(9);
    h.RunFrames(1);
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_EQ(in.PendingEventCount(), 0u);
}

TEST(InputTest, TypedTextIsListedForOneFrame) {
    Harness h;
    engine::Input& in = h.GetInput();
    // Characters and keys share one list in the order they came, and isKey tells them apart.
    in.Character(U'4');
    in.Key(engine::InputKey::Backspace);
    h.RunFrames(1);
    ASSERT_EQ(in.TextInputs().size(), 2u);
    EXPECT_EQ(in.TextInputs()[0].character, U'4');
    EXPECT_TRUE(in.TextInputs()[1].isKey);
    h.RunFrames(1);
    EXPECT_TRUE(in.TextInputs().empty());
}
