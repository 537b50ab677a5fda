// Sequences: chained start values, callbacks at their times, loops and refused changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"

using namespace engine;
using namespace tweentest;

namespace {

// All three tweens are built while the scale is still 0.2, so the chain works only if a tween
// reads its start value when its turn comes, not when it is created.
TEST(Sequence, AppendedScalesChainFromWhereThePreviousOneEnded) {
    // The opening of a station: pop from small past its size, dip, settle, then activate.
    Runtime rt;
    GameObject* station = rt.CreateObject("station");
    Transform& t = station->GetTransform();
    t.SetLocalScale({0.2f, 0.2f, 0.2f});
    int activatedAt = -1;
    Tweens(rt)
        .CreateSequence()
        .Append(Tweens(rt).Scale(t, 2.25f, 0.25f))
        .Append(Tweens(rt).Scale(t, 1.5f, 0.125f))
        .Append(Tweens(rt).Scale(t, 2.0f, 0.125f))
        .AppendCallback([&] { activatedAt = Frame(rt); });
    // Sixteen frames cover the first 0.25 s, so a frame lasts 1/64 s. The durations in these tests
    // are mostly whole numbers of such frames, which is why end values can be compared exactly and
    // at a given frame.
    rt.RunFrames(16, kFrame);
    EXPECT_EQ(t.LocalScale(), (Vector3{2.25f, 2.25f, 2.25f}));
    rt.RunFrames(4, kFrame);
    // Half way down from 2.25 (not from 0.2, the scale when the sequence was built).
    EXPECT_GT(t.LocalScale().x, 1.5f);
    // Four of the eight frames of the second tween have passed.
    EXPECT_LT(t.LocalScale().x, 2.25f);
    rt.RunFrames(4, kFrame);
    EXPECT_EQ(t.LocalScale().x, 1.5f);
    // Makes 16 + 4 + 4 + 7 = 31 frames, one short of the 0.5 s the three tweens take together. The
    // next tick has to finish the last tween and fire the callback at once.
    rt.RunFrames(7, kFrame);
    EXPECT_EQ(activatedAt, -1);
    rt.Tick(kFrame);
    EXPECT_EQ(t.LocalScale().x, 2.0f);
    EXPECT_EQ(activatedAt, 32);
    // A finished sequence leaves nothing behind in the tween system, neither itself nor its nested
    // tweens.
    EXPECT_EQ(Tweens(rt).ActiveCount(), 0u);
}

TEST(Sequence, CallbacksFireInTimeOrderAtTheirFrames) {
    Runtime rt;
    std::vector<std::string> log;
    // The frame is read when the returned callback fires, not when the sequence is put together.
    auto note = [&](const char* what) {
        return [&log, &rt, what] {
            log.push_back(std::string(what) + "@" + std::to_string(Frame(rt)));
        };
    };
    // InsertCallback takes a time on the timeline and does not move its end. After C at 0.125 the
    // next interval still starts at 0.25, so D falls at 0.5 s, frame 32. A callback at time 0
    // fires in the first frame, hence A@1.
    Tweens(rt)
        .CreateSequence()
        .AppendCallback(note("A"))
        .AppendInterval(0.25f)
        .AppendCallback(note("B"))
        .InsertCallback(0.125f, note("C"))
        .AppendInterval(0.25f)
        .AppendCallback(note("D"))
        .InsertCallback(0.25f, note("B2"))  // same time as B, added later: after B
        .OnComplete(note("done"));
    rt.RunFrames(40, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"A@1", "C@8", "B@16", "B2@16", "D@32", "done@32"}));
}

TEST(Sequence, OneLongFramePassesEveryCallbackInOrder) {
    Runtime rt;
    std::vector<int> order;
    GameObject* o = rt.CreateObject("o");
    Tweens(rt)
        .CreateSequence()
        .Append(Tweens(rt).LocalMove(o->GetTransform(), {1.0f, 0.0f, 0.0f}, 0.125f).OnComplete([&] {
            order.push_back(1);
        }))
        .AppendCallback([&] { order.push_back(2); })
        .Append(Tweens(rt).LocalMove(o->GetTransform(), {2.0f, 0.0f, 0.0f}, 0.125f).OnComplete([&] {
            order.push_back(3);
        }))
        .AppendCallback([&] { order.push_back(4); })
        .OnComplete([&] { order.push_back(5); })
        .SetIgnoreTimeScale();
    // One tick of a second runs past the whole timeline of 0.25 s. Completions and callbacks due
    // at the same moment must still come out in the order they were appended.
    rt.Tick(1.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 2.0f);
}

TEST(Sequence, JoinAndInsertShareTheTimeline) {
    Runtime rt;
    GameObject* a = rt.CreateObject("a");
    GameObject* b = rt.CreateObject("b");
    GameObject* c = rt.CreateObject("c");
    int completedAt = -1;
    Sequence s = Tweens(rt).CreateSequence();
    // Join starts b together with a, and Insert places c at 0.5 whatever comes before, leaving a
    // gap from 0.25 on. The length is the latest end, 0.5 + 0.25 = 0.75 s, which is frame 48.
    s.Append(Tweens(rt).LocalMove(a->GetTransform(), {1.0f, 0.0f, 0.0f}, 0.25f))
        .Join(Tweens(rt).LocalMove(b->GetTransform(), {1.0f, 0.0f, 0.0f}, 0.125f))
        .Insert(0.5f, Tweens(rt).LocalMove(c->GetTransform(), {1.0f, 0.0f, 0.0f}, 0.25f))
        .OnComplete([&] { completedAt = Frame(rt); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    rt.RunFrames(8, kFrame);
    EXPECT_EQ(b->GetTransform().LocalPosition().x, 1.0f);  // joined: started with a
    EXPECT_LT(a->GetTransform().LocalPosition().x, 1.0f);
    rt.RunFrames(24, kFrame);
    // Frame 8 + 24 = 32 is exactly 0.5 s, where c has covered no distance yet.
    EXPECT_EQ(c->GetTransform().LocalPosition().x, 0.0f);  // inserted at 0.5: just starting
    rt.RunFrames(16, kFrame);
    EXPECT_EQ(c->GetTransform().LocalPosition().x, 1.0f);
    EXPECT_EQ(completedAt, 48);
}

TEST(Sequence, ADelayedTweenLeavesAGapInItsSlot) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    int at = -1;
    Sequence s = Tweens(rt).CreateSequence();
    s.Append(Tweens(rt).LocalMove(o->GetTransform(), {1.0f, 0.0f, 0.0f}, 0.25f).SetDelay(0.25f))
        .AppendCallback([&] { at = Frame(rt); });
    // The delay counts towards the slot: 0.25 s of waiting and 0.25 s of moving. What is appended
    // next waits for both, so the callback comes at frame 32 and not at 16.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    rt.RunFrames(16, kFrame);
    // The delay is just over and the move has not begun to show.
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 0.0f);
    rt.RunFrames(16, kFrame);
    EXPECT_EQ(at, 32);
}

TEST(Sequence, EndlessYoyoColourPulseCanBePausedAndResumed) {
    // A countdown's alert: a colour pulse created paused, started and paused again.
    Runtime rt;
    auto* label = rt.CreateObject("timer")->AddComponent<Tinted>();
    const Color start = label->color;
    const Color alert{1.0f, 0.427f, 0.427f, 1.0f};
    Sequence pulse = Tweens(rt).CreateSequence();
    pulse.Append(TintTo(rt, *label, alert, 1.0f));
    pulse.SetLoops(-1, LoopType::Yoyo);
    // Paused before its first frame, so the ten frames below use up none of the pulse.
    pulse.Pause();
    rt.RunFrames(10, kFrame);
    EXPECT_EQ(label->color, start);
    EXPECT_FALSE(pulse.IsPlaying());
    pulse.Play();
    // One pass takes 1 s, or 64 frames. The first runs to the alert colour and the second back to
    // the start.
    rt.RunFrames(64, kFrame);
    EXPECT_EQ(label->color, alert);
    rt.RunFrames(64, kFrame);
    EXPECT_EQ(label->color, start);
    // Two passes are done and ten more make twelve, an even number, so the colour is back at the
    // start. The extra 20 frames lead into the thirteenth pass and leave the label between the two
    // colours.
    rt.RunFrames(64 * 10 + 20, kFrame);
    pulse.Pause();
    const Color held = label->color;
    EXPECT_NE(held, start);
    rt.RunFrames(30, kFrame);
    EXPECT_EQ(label->color, held);
    // Paused is not finished: the sequence can still be resumed, and the pass goes on with the 64
    // - 20 = 44 frames it has left.
    EXPECT_TRUE(pulse.IsActive());
    pulse.Play();
    rt.RunFrames(44, kFrame);  // to the end of the thirteenth pass, a forward one
    EXPECT_EQ(label->color, alert);
}

TEST(Sequence, RestartLoopsRewindAndRepeatCallbacks) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    std::vector<int> ticks;
    int completions = 0;
    Tweens(rt)
        .CreateSequence()
        .Append(Tweens(rt)
                    .LocalMove(o->GetTransform(), {4.0f, 0.0f, 0.0f}, 0.25f)
                    .SetEase(Ease::Linear))
        .AppendCallback([&] { ticks.push_back(Frame(rt)); })
        .SetLoops(3, LoopType::Restart)
        .OnComplete([&] { ++completions; });
    rt.RunFrames(16, kFrame);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 4.0f);  // the frame a pass ends shows its end
    rt.Tick(kFrame);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 0.25f);  // rewound, 1/16 into pass 2
    // 17 + 60 = 77 frames go well beyond the 48 that three passes need, so a fourth pass or a
    // second completion would show up.
    rt.RunFrames(60, kFrame);
    EXPECT_EQ(ticks, (std::vector<int>{16, 32, 48}));  // the callback ends each pass
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 4.0f);
}

TEST(Sequence, YoyoCallbacksFireOnTheWayBackToo) {
    Runtime rt;
    std::vector<std::string> log;
    Tweens(rt)
        .CreateSequence()
        .AppendCallback([&] { log.push_back("start@" + std::to_string(Frame(rt))); })
        .AppendInterval(0.125f)
        .AppendCallback([&] { log.push_back("mid@" + std::to_string(Frame(rt))); })
        .AppendInterval(0.125f)
        .SetLoops(2, LoopType::Yoyo);
    rt.RunFrames(40, kFrame);
    // Forward, the middle lies at frame 8 and the turn at 16. On the way back the middle is
    // reached 8 frames later, at 24, and the start at 32.
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "mid@8", "mid@24", "start@32"}));
}

TEST(Sequence, ADelayedSequenceStartsItsTimelineAfterTheDelay) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    std::vector<int> at;
    Sequence s = Tweens(rt).CreateSequence();
    Tween nested = Tweens(rt).LocalMove(o->GetTransform(), {1.0f, 0.0f, 0.0f}, 0.25f);
    s.AppendCallback([&] { at.push_back(Frame(rt)); }).Append(nested).AppendCallback([&] {
        at.push_back(Frame(rt));
    });
    // Shifts the whole timeline by 16 frames, though it is set after the contents were added: the
    // first callback moves to frame 16, and the one after the 0.25 s tween to frame 32.
    s.SetDelay(0.25f);
    // One frame before the delay ends.
    rt.RunFrames(15, kFrame);
    EXPECT_TRUE(at.empty());
    EXPECT_TRUE(nested.IsActive());  // a nested tween lives as long as its sequence
    // Pausing the sequence shows on its nested tween too. No frame runs between Pause and Play, so
    // the expected times do not shift.
    s.Pause();
    EXPECT_FALSE(nested.IsPlaying());
    s.Play();
    rt.RunFrames(20, kFrame);
    EXPECT_EQ(at, (std::vector<int>{16, 32}));
    EXPECT_FALSE(nested.IsActive());
}

struct Misuse {
    const char* name;
    // Receives the runtime, a sequence that already holds a 0.25 s move, and the object being
    // moved. The act has to cause exactly one log line.
    std::function<void(Runtime&, Sequence&, GameObject&)> act;
};

class SequenceMisuse : public ::testing::TestWithParam<Misuse> {};

TEST_P(SequenceMisuse, IsRefusedWithAWarningAndChangesNothing) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    Sequence s = Tweens(rt).CreateSequence();
    s.Append(Tweens(rt).LocalMove(o->GetTransform(), {1.0f, 0.0f, 0.0f}, 0.25f));
    // Created after the setup, so that only lines caused by the act are counted.
    LogCatcher log;
    GetParam().act(rt, s, *o);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FLOAT_EQ(s.Duration(), 0.25f);
    // Sixteen frames are enough for the original move in every case; those that ticked beforehand
    // are simply further along. The sequence must still finish as if nothing had been tried.
    rt.RunFrames(16, kFrame);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

// GoogleTest builds test names from the case names, so these must be unique and contain no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceMisuse,
    ::testing::Values(
        Misuse{"AppendAfterStart",
               [](Runtime& rt, Sequence& s, GameObject&) {
                   // The first frame starts the sequence, and from then on its contents are fixed.
                   rt.Tick(kFrame);
                   // Refused, the tween plays on its own.
                   GameObject* other = rt.CreateObject("other");
                   s.Append(Tweens(rt).LocalMove(other->GetTransform(), {9.0f, 0.0f, 0.0f}, 1.0f));
               }},
        Misuse{"IntervalAfterStart",
               [](Runtime& rt, Sequence& s, GameObject&) {
                   rt.Tick(kFrame);
                   // If this were accepted, the duration would be 5.25 s and the check for 0.25
                   // would catch it.
                   s.AppendInterval(5.0f);
               }},
        Misuse{"NestedSequence", [](Runtime& rt, Sequence& s,
                                    GameObject&) { s.Append(Tweens(rt).CreateSequence()); }},
        Misuse{"ItselfInside", [](Runtime&, Sequence& s, GameObject&) { s.Append(s); }},
        Misuse{"TweenAlreadyPlaying",
               [](Runtime& rt, Sequence&, GameObject&) {
                   GameObject* other = rt.CreateObject("other");
                   Tween playing = Tweens(rt).LocalMove(other->GetTransform(), {}, 5.0f);
                   // A tick of no length is enough for the tween to count as playing, without
                   // moving anything.
                   rt.Tick(0.0);
                   // The refusal comes from a fresh sequence, so the one under test only has to
                   // stay as it was.
                   Tweens(rt).CreateSequence().Append(playing);
               }},
        Misuse{"TweenInAnotherSequence",
               [](Runtime& rt, Sequence& s, GameObject&) {
                   GameObject* other = rt.CreateObject("other");
                   Tween t = Tweens(rt).LocalMove(other->GetTransform(), {}, 5.0f);
                   Tweens(rt).CreateSequence().Append(t);
                   // The tween already belongs to the sequence above, and a tween can have only
                   // one.
                   s.Append(t);
               }},
        Misuse{"DeadTween",
               [](Runtime& rt, Sequence& s, GameObject&) {
                   Tween t = Tweens(rt).DelayedCall(5.0f, [] {});
                   t.Kill();
                   // The handle can still be passed around after Kill, but there is no tween
                   // behind it to append.
                   s.Append(t);
               }},
        Misuse{"KillNestedTween",
               [](Runtime& rt, Sequence&, GameObject&) {
                   Sequence other = Tweens(rt).CreateSequence();
                   Tween t = Tweens(rt).DelayedCall(0.1f, [] {});
                   other.Append(t);
                   // Once nested, a tween is run by its sequence and cannot be ended on its own.
                   t.Kill();
               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
