// Killing, destroyed targets, re-entrant callbacks and handles that outlive their tweens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TweenTestSupport.h"

using namespace engine;
using namespace tweentest;

namespace {

TEST(TweenKill, KillLeavesTheValueMidWayWithoutCallbacks) {
    Runtime rt;
    GameObject* cam = rt.CreateObject("cam");
    bool completed = false;
    int updates = 0;
    Tween t = Tweens(rt)
                  .Move(cam->GetTransform(), {8.0f, 4.0f, 0.0f}, 0.5f)
                  .OnComplete([&] { completed = true; })
                  .OnUpdate([&] { ++updates; });
    rt.RunFrames(8, kFrame);
    // Taken before the kill, so the later comparison catches both a jump made by Kill itself and a
    // write in a following frame.
    const Vector3 mid = cam->GetTransform().Position();
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    rt.RunFrames(64, kFrame);
    EXPECT_EQ(cam->GetTransform().Position(), mid);
    EXPECT_GT(mid.x, 0.0f);
    EXPECT_LT(mid.x, 8.0f);
    EXPECT_FALSE(completed);
    // One update ran per played frame, and the 64 frames after the kill added none.
    EXPECT_EQ(updates, 8);
}

// After 4 of 16 frames the sequence is still in its first scale. Completing it has to pass the
// callback and the second scale, in order, before OnComplete runs.
TEST(TweenKill, KillWithCompleteJumpsToTheEndAndRunsWhatItPasses) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    std::vector<std::string> log;
    Sequence s = Tweens(rt).CreateSequence();
    s.Append(Tweens(rt).Scale(o->GetTransform(), 3.0f, 0.25f))
        .AppendCallback([&] { log.push_back("cb"); })
        .Append(Tweens(rt).Scale(o->GetTransform(), 2.0f, 0.25f))
        .OnComplete([&] { log.push_back("done"); });
    rt.RunFrames(4, kFrame);
    s.Kill(true);
    // The value is that of the last scale, 2, and not the 3 of the step that was playing.
    EXPECT_EQ(o->GetTransform().LocalScale().x, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "done"}));
    s.Kill(true);  // already gone: nothing more
    rt.RunFrames(40, kFrame);
    EXPECT_EQ(log.size(), 2u);
}

// An endless tween has no last pass to finish, so completing it means taking the end value,
// whichever way it is swinging.
TEST(TweenKill, CompletingAnEndlessYoyoStopsOnTheEndValue) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    Tween t = Tweens(rt)
                  .LocalMove(o->GetTransform(), {4.0f, 0.0f, 0.0f}, 0.25f)
                  .SetLoops(-1, LoopType::Yoyo);
    // 16 frames bring it to 4, and 5 more take it part of the way back, so a kill that merely
    // froze the value would fail the check for 4.
    rt.RunFrames(16 + 5, kFrame);  // on the way back
    t.Kill(true);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 4.0f);
    EXPECT_FALSE(t.IsActive());
}

// A tween still waiting in its delay is already active and can be found by its target, but it has
// not touched the transform yet.
TEST(TweenKill, KillingADelayedTweenBeforeItStartsWritesNothing) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    o->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    Tween t = Tweens(rt).LocalMove(o->GetTransform(), {4.0f, 0.0f, 0.0f}, 0.25f).SetDelay(1.0f);
    rt.RunFrames(10, kFrame);
    // Frame 10 lies inside the 64-frame delay. The return value counts the waiting tween as
    // stopped.
    EXPECT_EQ(Tweens(rt).KillTweensOf(*o), 1);
    rt.RunFrames(100, kFrame);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 1.0f);
}

// One object with a transform tween, a colour tween on a component, a sequence holding a
// scale of the object, a delayed call linked to the object, and an unrelated tween; which of
// them each KillTweensOf stops.
enum class KillBy { Object, Transform, Component };

// killed is the number KillTweensOf must return. The flags tell which handles stay active right
// after the call, and therefore which callbacks still run later.
struct KillCase {
    const char* name;
    KillBy by;
    int killed;
    bool moveSurvives;
    bool tintSurvives;
    bool sequenceSurvives;
    bool linkedSurvives;
};

class KillTweensOf : public ::testing::TestWithParam<KillCase> {};

// Sets up five tweens, kills by one kind of target half way through, then lets the survivors
// finish and counts their callbacks.
TEST_P(KillTweensOf, StopsExactlyTheTweensOnThatTarget) {
    const KillCase c = GetParam();
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    auto* tint = o->AddComponent<Tinted>();
    GameObject* other = rt.CreateObject("other");
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    Tween move =
        Tweens(rt).LocalMove(o->GetTransform(), {4.0f, 0.0f, 0.0f}, 0.5f).OnComplete(count);
    Tween tintTween = TintTo(rt, *tint, Color::Black(), 0.5f).OnComplete(count);
    Sequence seq = Tweens(rt).CreateSequence();
    // The sequence has no target of its own; it is found through the scale nested in it. Its
    // interval ends at frame 8, so at the kill in frame 16 that scale is already playing.
    seq.AppendInterval(0.125f).Append(Tweens(rt).Scale(o->GetTransform(), 2.0f, 0.5f));
    seq.OnComplete(count);
    Tween unrelated = Tweens(rt).LocalMove(other->GetTransform(), {1.0f, 0.0f, 0.0f}, 0.5f);
    // A delayed call animates nothing, so the link is the one thing that ties it to the object.
    Tween linked = Tweens(rt).DelayedCall(0.5f, count).SetTarget(o);  // linked, not on transform
    // The shortest of these tweens lasts 32 frames, so none has completed and callbacks must still
    // be 0 at the kill.
    rt.RunFrames(16, kFrame);

    int killed = 0;
    switch (c.by) {
        case KillBy::Object:
            killed = Tweens(rt).KillTweensOf(*o);
            break;
        case KillBy::Transform:
            killed = Tweens(rt).KillTweensOf(o->GetTransform());
            break;
        case KillBy::Component:
            killed = Tweens(rt).KillTweensOf(*tint);
            break;
    }
    EXPECT_EQ(killed, c.killed);
    EXPECT_EQ(move.IsActive(), c.moveSurvives);
    EXPECT_EQ(tintTween.IsActive(), c.tintSurvives);
    EXPECT_EQ(seq.IsActive(), c.sequenceSurvives);
    EXPECT_EQ(linked.IsActive(), c.linkedSurvives);
    EXPECT_TRUE(unrelated.IsActive());
    EXPECT_EQ(callbacks, 0);

    const float x = o->GetTransform().LocalPosition().x;
    rt.RunFrames(64, kFrame);
    // Each survivor reports exactly once. In the transform case the tint and the linked call
    // remain, which gives 2.
    EXPECT_EQ(callbacks, int(c.moveSurvives) + int(c.tintSurvives) + int(c.sequenceSurvives) +
                             int(c.linkedSurvives));
    if (!c.moveSurvives) {
        EXPECT_EQ(o->GetTransform().LocalPosition().x, x);  // left mid-way
    }
}

// Killing by object reaches its transform, its components and its links: move, tint, sequence and
// linked call make 4. Killing by transform stops the move and the sequence that scales it, but
// neither the tint nor the link to the object. Killing by component stops just the tint.
INSTANTIATE_TEST_SUITE_P(
    Targets, KillTweensOf,
    ::testing::Values(KillCase{"object", KillBy::Object, 4, false, false, false, false},
                      KillCase{"transform", KillBy::Transform, 2, false, true, false, true},
                      KillCase{"component", KillBy::Component, 1, true, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Destroys its own object from inside Update, so the target goes away in the middle of a frame
// while tweens of half a second are at frame 10 of 32.
struct Saboteur : Component {
    int destroyAtFrame = 10;
    void Update() override {
        if (GetRuntime().Clock().FrameCount() == destroyAtFrame) {
            GetRuntime().Destroy(&GetGameObject());
        }
    }
};

struct Station : Component {
    int activations = 0;
    void Activation() { ++activations; }
};

// Each of the four tweens hangs on the object in another way: by its transform, by a component, by
// a nested scale and by a link. All must vanish without running a callback.
TEST(TweenKill, DestroyingTheTargetMidTweenStopsItSilently) {
    Runtime rt;
    GameObject* o = rt.CreateObject("station");
    o->AddComponent<Saboteur>();
    auto* station = o->AddComponent<Station>();
    auto* tint = o->AddComponent<Tinted>();
    int callbacks = 0;
    Tween move = Tweens(rt).LocalMove(o->GetTransform(), {4.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] {
        ++callbacks;
    });
    TintTo(rt, *tint, Color::Black(), 0.5f).OnComplete([&] { ++callbacks; });
    // These callbacks use the station: they must never run once the station is gone.
    Tweens(rt)
        .CreateSequence()
        .Append(Tweens(rt).Scale(o->GetTransform(), 2.0f, 0.5f))
        .AppendCallback([&callbacks, station] {
            ++callbacks;
            station->Activation();
        });
    Tweens(rt)
        .DelayedCall(0.5f,
                     [&callbacks, station] {
                         ++callbacks;
                         station->Activation();
                     })
        .SetTarget(station);
    rt.RunFrames(64, kFrame);
    EXPECT_EQ(rt.Find("station"), nullptr);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Tweens(rt).ActiveCount(), 0u);
}

// Here the targets go between two frames, and for the tint only the component goes while its
// object stays.
TEST(TweenKill, DestroyingBetweenFramesOrDestroyingOnlyTheComponentIsSafe) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    auto* tint = o->AddComponent<Tinted>();
    GameObject* p = rt.CreateObject("p");
    int completions = 0;
    Tween tintTween = TintTo(rt, *tint, Color::Black(), 0.5f).OnComplete([&] { ++completions; });
    Tween move = Tweens(rt).LocalMove(p->GetTransform(), {4.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] {
        ++completions;
    });
    rt.RunFrames(8, kFrame);
    rt.Destroy(tint);  // outside a frame: at once
    rt.Destroy(p);
    move.Kill(true);  // completing a tween whose target is gone stops it silently
    EXPECT_FALSE(move.IsActive());
    // The tint tween was not killed by hand; running frames gives the scheduler the chance to
    // notice the missing component.
    rt.RunFrames(8, kFrame);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tintTween.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Tweens(rt).ActiveCount(), 0u);
}

// SetTarget adds a link next to the transform that the tween writes. The tween ends when the link
// goes, even though the transform is still there.
TEST(TweenKill, ALinkedTweenDiesWithItsLinkAndIsFoundThere) {
    // A train turning: the rotation animates the train's transform and is linked to the
    // train's component, which may go before its object does.
    Runtime rt;
    GameObject* train = rt.CreateObject("train");
    auto* driver = train->AddComponent<Station>();
    auto* other = train->AddComponent<Tinted>();
    Tween turn =
        Tweens(rt).Rotate(train->GetTransform(), {0.0f, 0.0f, 90.0f}, 0.5f).SetTarget(driver);
    Tween spare =
        Tweens(rt).Rotate(train->GetTransform(), {0.0f, 0.0f, 90.0f}, 0.5f).SetTarget(other);
    // Both rotations write the same transform, yet only the one linked to this component is
    // counted.
    EXPECT_EQ(Tweens(rt).KillTweensOf(*other), 1);
    EXPECT_FALSE(spare.IsActive());
    rt.RunFrames(4, kFrame);
    rt.Destroy(driver);
    // The transform still exists after the driver is destroyed; one more frame is enough to stop
    // the rotation linked to it.
    rt.Tick(kFrame);
    EXPECT_FALSE(turn.IsActive());
    EXPECT_EQ(train->GetComponent<Station>(), nullptr);

    // The first rotation left z at about 21 degrees after 4 of its 32 frames, so reaching exactly
    // 0 proves that this one really ran.
    Tween unlinked = Tweens(rt).Rotate(train->GetTransform(), {}, 0.25f).SetTarget(other);
    // A null link removes the earlier one, so destroying the component no longer ends the tween.
    // The cast gives the null pointer a type.
    unlinked.SetTarget(static_cast<Component*>(nullptr));
    rt.Destroy(other);
    rt.RunFrames(16, kFrame);
    EXPECT_EQ(train->GetTransform().EulerAngles().z, 0.0f);  // ran to its end
}

// The outer call fires in frame 8. The move made inside it must not advance in that same step, so
// its 16 frames are frames 9 to 24.
TEST(TweenKill, TweensCreatedInsideCallbacksStartInTheNextFrame) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    int chainedAt = -1;
    std::vector<Tween> spawned;
    Tweens(rt).DelayedCall(0.125f, [&] {
        // Enough new tweens to make the pool grow while the step is iterating it.
        for (int i = 0; i < 200; ++i) {
            spawned.push_back(Tweens(rt).DelayedCall(10.0f, [] {}));
        }
        Tweens(rt).LocalMove(o->GetTransform(), {1.0f, 0.0f, 0.0f}, 0.25f).OnComplete([&] {
            chainedAt = Frame(rt);
        });
    });
    rt.RunFrames(8, kFrame);
    // Frame 8 has created the move but not played it, so x is still at the start.
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 0.0f);
    rt.RunFrames(30, kFrame);
    EXPECT_EQ(chainedAt, 8 + 16);
    // The spawned calls wait 10 s, or 640 frames, so all 200 are still pending at frame 38 while
    // the move and the outer call are gone.
    EXPECT_EQ(Tweens(rt).ActiveCount(), 200u);
}

// Four cases share one run: a tween killing itself, a sequence killing itself, one call killing
// another that is due in the same step, and a finished tween killing itself again.
TEST(TweenKill, KillingFromInsideCallbacksIsSafe) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    // A tween that kills itself on its third update.
    int updates = 0;
    // Declared before it is assigned because the callback captures the handle by reference. The
    // handle is filled by the time the first frame runs the callback.
    Tween self;
    self = Tweens(rt).LocalMove(o->GetTransform(), {4.0f, 0.0f, 0.0f}, 1.0f).OnUpdate([&] {
        if (++updates == 3) {
            self.Kill();
        }
    });
    // A sequence whose first callback kills it: the second never runs.
    std::vector<std::string> log;
    Sequence seq = Tweens(rt).CreateSequence();
    seq.AppendCallback([&] {
           log.push_back("first");
           seq.Kill();
       })
        .AppendCallback([&] { log.push_back("second"); })
        .OnComplete([&] { log.push_back("done"); });
    // A delayed call that kills a tween created after it (later in the same step).
    Tween victim;
    // victim is still empty here, which does no harm: the callback reads it in the first frame,
    // after the next line has set it.
    Tweens(rt).DelayedCall(0.0f, [&] { victim.Kill(); });
    victim = Tweens(rt).DelayedCall(0.0f, [&] { log.push_back("victim"); });
    // An OnComplete that kills its own, already finished tween.
    Tween finisher;
    finisher = Tweens(rt).DelayedCall(0.0f, [&] {
        // A tween already counts as inactive while its final callback runs, so the completing kill
        // below finds nothing left to do and cannot call back in again.
        EXPECT_FALSE(finisher.IsActive());
        finisher.Kill(true);
    });
    rt.RunFrames(30, kFrame);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(Tweens(rt).ActiveCount(), 0u);
}

// The first two calls are both due in frame 8 and run in the order of creation. KillAll in the
// first must stop the second, although the same step would have reached it next.
TEST(TweenKill, KillAllFromACallbackStopsTheRestOfTheFrame) {
    Runtime rt;
    int later = 0;
    Tweens(rt).DelayedCall(0.125f, [&] { Tweens(rt).KillAll(); });
    Tweens(rt).DelayedCall(0.125f, [&] { ++later; });
    Tweens(rt).DelayedCall(0.5f, [&] { ++later; });
    rt.RunFrames(64, kFrame);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(Tweens(rt).ActiveCount(), 0u);
}

// The kill arrives while callback a is still running. Completion must go on from there: it jumps
// the move to its end, runs b and then OnComplete, and does not enter a a second time.
TEST(TweenKill, CompletingASequenceFromItsOwnCallbackRunsEachCallbackOnce) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    std::vector<std::string> log;
    Sequence seq = Tweens(rt).CreateSequence();
    seq.AppendCallback([&] {
           log.push_back("a");
           seq.Kill(true);
       })
        .Append(Tweens(rt).LocalMove(o->GetTransform(), {2.0f, 0.0f, 0.0f}, 1.0f))
        .AppendCallback([&] { log.push_back("b"); })
        .OnComplete([&] { log.push_back("done"); });
    // The whole sequence ends within this one frame although its move alone lasts 64.
    rt.Tick(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "done"}));
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 2.0f);
    // Longer than the sequence would have played, so a leftover that was still running would add
    // to the log.
    rt.RunFrames(80, kFrame);
    EXPECT_EQ(log.size(), 3u);
}

// The first call is finished after one frame, which frees its slot for the second. Calls through
// the old handle must then have no effect on the new tween.
TEST(TweenHandle, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    Runtime rt;
    Tween first = Tweens(rt).DelayedCall(0.0f, [] {});
    rt.Tick(kFrame);
    EXPECT_FALSE(first.IsActive());
    int fired = 0;
    Tween second = Tweens(rt).DelayedCall(0.125f, [&] { ++fired; });  // reuses the slot
    // Any of these three calls would be noticed if it got through: Kill or Pause would keep fired
    // at 0, and a replaced OnComplete would report a failure.
    first.Kill();
    first.Pause();
    first.OnComplete([] { ADD_FAILURE() << "stale handle reached a new tween"; });
    EXPECT_TRUE(second.IsActive());
    rt.RunFrames(8, kFrame);
    EXPECT_EQ(fired, 1);
}

// The handles are declared outside the block, so they are still there when the runtime and its
// scheduler are destroyed.
TEST(TweenHandle, HandlesOutliveTheSchedulerAndEmptyHandlesDoNothing) {
    Tween kept;
    Sequence keptSeq;
    {
        Runtime rt;
        GameObject* o = rt.CreateObject("o");
        kept = Tweens(rt).LocalMove(o->GetTransform(), {1.0f, 0.0f, 0.0f}, 1.0f);
        keptSeq = Tweens(rt).CreateSequence();
        auto shared = std::make_shared<int>(7);
        // This call is still waiting when the runtime goes, so the teardown also meets a pending
        // callback that owns a shared pointer.
        Tweens(rt).DelayedCall(5.0f, [shared] { ++*shared; });
        rt.RunFrames(4, kFrame);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    EXPECT_FALSE(kept.IsPlaying());
    kept.Kill(true);
    // Building on a sequence whose scheduler is gone must be accepted quietly, just like Kill.
    keptSeq.AppendInterval(1.0f);
    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    empty.Kill();
    // Setters on an empty handle still return something to chain on, so a caller need not test the
    // handle first.
    empty.SetEase(Ease::Linear).SetLoops(3).Pause();
    EXPECT_EQ(empty.Duration(), 0.0f);
}

}  // namespace
