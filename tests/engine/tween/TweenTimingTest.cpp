// When tweens and delayed calls land: frame counts, delays, time sources and loops.
#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"

using namespace engine;
using namespace tweentest;

namespace {

struct CompletionCase {
    const char* name;
    float duration;
    float delay;
    int expectedFrame;  // first frame whose counted time reaches delay + duration
};

class CompletionFrame : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(CompletionFrame, EndValueAndOnCompleteLandOnTheFirstFrameThatReachesTheEnd) {
    const CompletionCase c = GetParam();
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    int completions = 0;
    int completedAt = -1;
    Tweens(rt)
        .LocalMove(o->GetTransform(), {4.0f, 0.0f, 0.0f}, c.duration)
        .SetDelay(c.delay)
        .OnComplete([&] {
            ++completions;
            completedAt = Frame(rt);
        });
    // Stops one frame short of the end. For the cases that expect frame 1 this runs no frames at
    // all, and x is simply the untouched start value.
    rt.RunFrames(c.expectedFrame - 1, kFrame);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(o->GetTransform().LocalPosition().x, 4.0f);
    rt.Tick(kFrame);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 4.0f);
    EXPECT_EQ(completedAt, c.expectedFrame);
    // The further frames show that completion is reported once and that the finished tween has
    // left the scheduler.
    rt.RunFrames(20, kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens(rt).ActiveCount(), 0u);
}

// Zero and negative durations do not finish at creation; they land in the first frame like the
// one-frame case. Delay and duration add up before rounding: 0.25 + 0.15 s gives frame 26, the
// same as 0.4 s without a delay.
INSTANTIATE_TEST_SUITE_P(
    Durations, CompletionFrame,
    ::testing::Values(CompletionCase{"point4", 0.4f, 0.0f, 26},  // 0.40625 is the first >= 0.4
                      CompletionCase{"half", 0.5f, 0.0f, 32},    // exactly 0.5 counts
                      CompletionCase{"oneFrame", 1.0f / 64.0f, 0.0f, 1},
                      CompletionCase{"zero", 0.0f, 0.0f, 1},
                      CompletionCase{"negative", -1.0f, 0.0f, 1},
                      CompletionCase{"delayed", 0.25f, 0.25f, 32},
                      CompletionCase{"delayedPoint4", 0.25f, 0.15f, 26}),
    [](const auto& info) { return std::string(info.param.name); });

// Creates its delayed call from Update, inside a running frame, and records the frame in which the
// call fires.
struct Spawner : Component {
    int spawnAtFrame = 5;
    int completedAt = -1;
    void Update() override {
        if (GetRuntime().Clock().FrameCount() == spawnAtFrame) {
            Tweens(*this).DelayedCall(0.25f, [this] {
                completedAt = static_cast<int>(GetRuntime().Clock().FrameCount());
            });
        }
    }
};

TEST(TweenTiming, TimeCountsFromTheFrameAfterCreation) {
    Runtime rt;
    auto* s = rt.CreateObject("s")->AddComponent<Spawner>();
    rt.RunFrames(40, kFrame);
    // The 0.25 s are 16 frames. Frame 5, in which the call was made, does not count towards them,
    // so it fires in frame 21.
    EXPECT_EQ(s->completedAt, 5 + 16);
}

// The two moves differ in nothing but the ease, so at half time they show which curve is used when
// none is chosen: 4 * 0.75 = 3 against 4 * 0.5 = 2.
TEST(TweenTiming, DefaultEaseIsOutQuadAndLinearCanBeChosen) {
    Runtime rt;
    GameObject* a = rt.CreateObject("a");
    GameObject* b = rt.CreateObject("b");
    Tweens(rt).LocalMove(a->GetTransform(), {4.0f, 0.0f, 0.0f}, 0.5f);
    Tweens(rt).LocalMove(b->GetTransform(), {4.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
    rt.RunFrames(16, kFrame);                                    // half way
    EXPECT_FLOAT_EQ(a->GetTransform().LocalPosition().x, 3.0f);  // 1 - (1 - 0.5)^2 = 0.75
    EXPECT_FLOAT_EQ(b->GetTransform().LocalPosition().x, 2.0f);
}

TEST(TweenTiming, StartValueIsReadWhenTheDelayEnds) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    Tweens(rt)
        .LocalMove(o->GetTransform(), {4.0f, 0.0f, 0.0f}, 0.25f)
        .SetDelay(0.25f)
        .SetEase(Ease::Linear);
    // 8 of the 16 delay frames have passed, so the change below comes before the start value is
    // read.
    rt.RunFrames(8, kFrame);
    o->GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});  // moved during the delay
    rt.RunFrames(16, kFrame);                                // 0.125 s into the tween
    // Half way from the new start: 2 + (4 - 2) * 0.5 = 3. A start value read at creation would
    // give 2.
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 3.0f);
}

TEST(TweenTiming, TimeScaleSlowsGameTimeTweensButNotUnscaledOnes) {
    Runtime rt;
    rt.Clock().SetTimeScale(0.5f);
    std::vector<int> fired;
    Tweens(rt).DelayedCall(0.25f, [&] { fired.push_back(Frame(rt)); });
    // The frame is stored negated, which tells the unscaled call from the scaled one in the shared
    // list.
    Tweens(rt).DelayedCall(
        0.25f, [&] { fired.push_back(-Frame(rt)); }, true);
    rt.RunFrames(40, kFrame);
    // The unscaled call comes first, at 0.25 * 64 = 16. At half speed a frame adds 1/128 s of game
    // time, so the scaled one needs 32.
    EXPECT_EQ(fired, (std::vector<int>{-16, 32}));
}

TEST(TweenTiming, UnscaledDelayedCallFiresWhileTimeScaleIsZero) {
    Runtime rt;
    rt.Clock().SetTimeScale(0.0f);
    int scaledFired = 0;
    int unscaledAt = -1;
    Tweens(rt).DelayedCall(
        0.75f, [&] { unscaledAt = Frame(rt); }, true);
    Tweens(rt).DelayedCall(0.75f, [&] { ++scaledFired; });
    rt.RunFrames(200, kFrame);
    // Real time goes on while game time stands still: 0.75 * 64 = 48.
    EXPECT_EQ(unscaledAt, 48);
    EXPECT_EQ(scaledFired, 0);
    // No game time has passed in the 200 frames, so the scaled call still needs its full 48 frames
    // from here.
    rt.Clock().SetTimeScale(1.0f);
    rt.RunFrames(48, kFrame);
    EXPECT_EQ(scaledFired, 1);
}

// Both calls wait 0.5 s. The single 2 s frame is enough for the unscaled one, but the capped game
// time is not.
TEST(TweenTiming, ALongFrameIsCappedForGameTimeOnly) {
    Runtime rt;
    int scaled = 0;
    int unscaled = 0;
    Tweens(rt).DelayedCall(0.5f, [&] { ++scaled; });
    Tweens(rt).DelayedCall(
        0.5f, [&] { ++unscaled; }, true);
    rt.Tick(2.0);  // a frame after a hidden window: game time moves 1/3 s
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    rt.Tick(0.25);
    // 1/3 + 0.25 is about 0.583 s of game time, which passes 0.5.
    EXPECT_EQ(scaled, 1);
}

// One pass is 16 frames. The frame that ends a pass shows the end value, and the jump back is
// first seen one frame later.
TEST(TweenTiming, RestartLoopsJumpBackAndCountEveryPass) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    int passes = 0;
    int completedAt = -1;
    Tweens(rt)
        .LocalMove(o->GetTransform(), {4.0f, 0.0f, 0.0f}, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Restart)
        .OnStepComplete([&] { ++passes; })
        .OnComplete([&] { completedAt = Frame(rt); });
    rt.RunFrames(16, kFrame);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 4.0f);
    EXPECT_EQ(passes, 1);
    rt.Tick(kFrame);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 0.25f);  // 1/16 into pass two
    rt.RunFrames(40, kFrame);
    // The last pass counts as a step too, so three loops give three step callbacks, with
    // OnComplete at 3 * 16 = 48.
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(completedAt, 48);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 4.0f);
}

TEST(TweenTiming, AnEvenYoyoEndsExactlyOnTheStartValue) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    // 0.3 has no exact binary form, so the strict comparison at the end demands the stored start
    // value itself and not one that is merely close to it.
    o->GetTransform().SetLocalPosition({0.3f, 0.0f, 0.0f});
    int completedAt = -1;
    Tweens(rt)
        .LocalMove(o->GetTransform(), {4.0f, 0.0f, 0.0f}, 0.25f)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { completedAt = Frame(rt); });
    rt.RunFrames(16, kFrame);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 4.0f);
    // Frame 24 is the middle of the second pass, so the value must lie strictly between the ends.
    rt.RunFrames(8, kFrame);
    const float back = o->GetTransform().LocalPosition().x;
    EXPECT_GT(back, 0.3f);
    EXPECT_LT(back, 4.0f);
    rt.RunFrames(8, kFrame);
    // Loops count single passes and not round trips: two passes of 16 frames make one swing out
    // and back.
    EXPECT_EQ(completedAt, 32);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 0.3f);
}

TEST(TweenTiming, EndlessYoyoKeepsSwingingBetweenTheExactEnds) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    int passes = 0;
    Tween t = Tweens(rt)
                  .LocalMove(o->GetTransform(), {4.0f, 0.0f, 0.0f}, 0.25f)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnStepComplete([&] { ++passes; });
    // 20 swings are 640 frames. Exact equality at both ends in every swing shows that no rounding
    // error builds up.
    for (int cycle = 0; cycle < 20; ++cycle) {
        rt.RunFrames(16, kFrame);
        EXPECT_EQ(o->GetTransform().LocalPosition().x, 4.0f);
        rt.RunFrames(16, kFrame);
        EXPECT_EQ(o->GetTransform().LocalPosition().x, 0.0f);
    }
    // Each swing has two passes, and each pass reports one step.
    EXPECT_EQ(passes, 40);
    EXPECT_TRUE(t.IsActive());
}

// A paused tween stays active but is not playing, and the time spent in the pause is not made up
// afterwards.
TEST(TweenTiming, PausedTweensHoldAndResumeWhereTheyWere) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    Tween t =
        Tweens(rt).LocalMove(o->GetTransform(), {4.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
    rt.RunFrames(8, kFrame);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    rt.RunFrames(100, kFrame);
    // 8 of 32 frames were played, a quarter of the way to 4, and the 100 paused frames changed
    // nothing.
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 1.0f);
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    // 24 more frames complete the 32 that the tween needs.
    rt.RunFrames(24, kFrame);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 4.0f);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
