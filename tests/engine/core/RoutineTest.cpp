/*
 * Checks on which frame each kind of routine wait wakes, how nested routines report back and what
 * stops a routine, followed by checks of the clock, the manual calendar and the random generator.
 * The coroutines of Host append text to its log, often with the frame number, and the tests step
 * the runtime by a fixed frame length and compare. StartRoutine runs a routine up to its first
 * wait before it returns, so that part shows on frame 0 and the rest needs ticks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// 1/64 s frames are exact in binary, so waits land on predictable frames.
constexpr double kFrame = 1.0 / 64.0;

struct Host : Component {
    std::vector<std::string> log;
    int counter = 0;

    Routine Waits() {
        log.push_back("begin@" + std::to_string(GetRuntime().Clock().FrameCount()));
        co_await NextFrame{};
        log.push_back("next@" + std::to_string(GetRuntime().Clock().FrameCount()));
        co_await WaitSeconds{0.25f};
        log.push_back("0.25s@" + std::to_string(GetRuntime().Clock().FrameCount()));
        co_await WaitUntil{[this] { return counter >= 3; }};
        log.push_back("until@" + std::to_string(GetRuntime().Clock().FrameCount()));
        co_await EndOfFrame{};
        log.push_back("eof@" + std::to_string(GetRuntime().Clock().FrameCount()));
    }
    Routine Child() {
        log.push_back("child-start");
        co_await WaitSeconds{0.125f};
        log.push_back("child-end");
    }
    // Ends without ever suspending, which tests that awaiting such a routine carries straight on
    // in the same frame.
    Routine Instant() {
        log.push_back("instant");
        co_return;
    }
    Routine Parent() {
        co_await Instant();
        log.push_back("after-instant");
        co_await Child();
        log.push_back("after-child@" + std::to_string(GetRuntime().Clock().FrameCount()));
    }
    Routine Forever() {
        for (;;) {
            ++counter;
            co_await NextFrame{};
        }
    }
    Routine Unscaled() {
        co_await WaitUnscaledSeconds{0.5f};
        log.push_back("unscaled@" + std::to_string(GetRuntime().Clock().FrameCount()));
    }
};

TEST(RoutineTest, AwaitsWakeOnTheExpectedFrames) {
    Runtime rt;
    auto* h = rt.CreateObject("h")->AddComponent<Host>();
    h->StartRoutine(h->Waits());
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin@0"}));
    rt.Tick(kFrame);  // frame 1: next-frame wakes
    EXPECT_EQ(h->log.back(), "next@1");
    // 0.25 s = 16 frames after frame 1 → frame 17.
    rt.RunFrames(15, kFrame);
    EXPECT_EQ(h->log.back(), "next@1");
    rt.Tick(kFrame);
    EXPECT_EQ(h->log.back(), "0.25s@17");
    h->counter = 3;
    rt.Tick(kFrame);
    // the predicate holds at frame 18; end of frame is the same frame
    EXPECT_EQ(h->log[h->log.size() - 2], "until@18");
    EXPECT_EQ(h->log.back(), "eof@18");
    EXPECT_EQ(rt.RunningRoutineCount(), 0u);
}

TEST(RoutineTest, NestedRoutinesResumeTheParentWhenDone) {
    Runtime rt;
    auto* h = rt.CreateObject("h")->AddComponent<Host>();
    h->StartRoutine(h->Parent());
    EXPECT_EQ(h->log, (std::vector<std::string>{"instant", "after-instant", "child-start"}));
    rt.RunFrames(8, kFrame);  // 0.125 s = 8 frames
    EXPECT_EQ(h->log.back(), "after-child@8");
    EXPECT_EQ(rt.RunningRoutineCount(), 0u);
}

TEST(RoutineTest, DeactivationStopsRoutinesAndDisablingDoesNot) {
    Runtime rt;
    GameObject* o = rt.CreateObject("h");
    auto* h = o->AddComponent<Host>();
    h->StartRoutine(h->Forever());
    rt.RunFrames(2, kFrame);
    // One step when started plus one per frame gives 3; two more frames while disabled give 5.
    EXPECT_EQ(h->counter, 3);
    h->SetEnabled(false);
    rt.RunFrames(2, kFrame);
    EXPECT_EQ(h->counter, 5);
    o->SetActive(false);
    rt.RunFrames(2, kFrame);
    EXPECT_EQ(h->counter, 5);
    EXPECT_EQ(rt.RunningRoutineCount(), 0u);
    o->SetActive(true);
    rt.RunFrames(2, kFrame);
    EXPECT_EQ(h->counter, 5);  // stopped routines do not come back
}

TEST(RoutineTest, GameWaitsFollowTimeScaleAndUnscaledWaitsDoNot) {
    Runtime rt;
    auto* h = rt.CreateObject("h")->AddComponent<Host>();
    // With the scale at 0 game time stands still: 0.5 s unscaled passes after 32 frames of 1/64 s,
    // while the child's 0.125 s has not begun to count. At scale 1 it then needs its full 8
    // frames.
    rt.Clock().SetTimeScale(0.0f);
    h->StartRoutine(h->Unscaled());
    h->StartRoutine(h->Child());
    rt.RunFrames(40, kFrame);
    EXPECT_EQ(h->log, (std::vector<std::string>{"child-start", "unscaled@32"}));
    rt.Clock().SetTimeScale(1.0f);
    rt.RunFrames(8, kFrame);
    EXPECT_EQ(h->log.back(), "child-end");
}

TEST(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    Runtime rt;
    GameObject* o = rt.CreateObject("h");
    auto* h = o->AddComponent<Host>();
    o->SetActive(false);
    // An id of 0 means the routine was not started.
    EXPECT_EQ(h->StartRoutine(h->Forever()), 0u);
    EXPECT_EQ(rt.RunningRoutineCount(), 0u);
}

TEST(RoutineTest, DestroyingTheObjectStopsItsRoutines) {
    Runtime rt;
    GameObject* o = rt.CreateObject("h");
    auto* h = o->AddComponent<Host>();
    h->StartRoutine(h->Forever());
    rt.Destroy(o);
    EXPECT_EQ(rt.RunningRoutineCount(), 0u);
    // A leftover Forever would now increment counter in a destroyed Host.
    rt.RunFrames(2, kFrame);
}

// A predicate owning its state (the form the routine header recommends under GCC 12) wakes the
// routine and is released exactly once.
TEST(RoutineTest, NamedWaitUntilOwnsItsPredicateState) {
    struct Owner : Component {
        // Watches the predicate's state without keeping it alive, so it expires only when the
        // routine's own copy and the predicate's copy are both gone.
        std::weak_ptr<int> watched;
        bool woke = false;
        Routine Run() {
            auto flag = std::make_shared<int>(0);
            watched = flag;
            // The predicate counts its own calls: the first poll on frame 1 makes 1 and fails, the
            // second on frame 2 makes 2 and wakes the routine. An extra poll at the await itself
            // would wake it one frame early.
            WaitUntil wait{[flag] { return ++*flag >= 2; }};
            co_await std::move(wait);
            woke = true;
        }
    };
    Runtime rt;
    auto* o = rt.CreateObject("o")->AddComponent<Owner>();
    o->StartRoutine(o->Run());
    rt.RunFrames(1, kFrame);
    EXPECT_FALSE(o->woke);
    rt.RunFrames(1, kFrame);
    EXPECT_TRUE(o->woke);
    EXPECT_TRUE(o->watched.expired());
}

// A parent learns whether its nested routine ran to its end: an exception before the child's
// first wait, one after it, and a child that finishes normally after one that failed (the
// answer is the last child's, not a leftover).
TEST(RoutineTest, AwaitingANestedRoutineSaysWhetherItRanToItsEnd) {
    struct Owner : Component {
        std::vector<std::string> log;
        // With false it throws before any suspension, while the parent is still running; with true
        // it throws when the runtime resumes it a frame later. Either way the error is logged and
        // the parent's co_await gives false instead of throwing.
        Routine Throws(bool afterAWait) {
            if (afterAWait) {
                co_await NextFrame{};
            }
            throw std::runtime_error("broken step");
        }
        Routine Finishes() { co_await NextFrame{}; }
        Routine Parent() {
            const bool at = co_await Throws(false);
            const bool later = co_await Throws(true);
            const bool fine = co_await Finishes();
            log = {at ? "at:ran" : "at:failed", later ? "later:ran" : "later:failed",
                   fine ? "fine:ran" : "fine:failed"};
        }
    };
    std::vector<std::string> errors;
    // The switch and the sink are global, so they are put back afterwards. The sink holds a
    // reference to the local errors and must not outlive it.
    const bool wasEnabled = Log::Enabled();
    Log::SetEnabled(true);
    Log::SetSink([&errors](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) {
            errors.emplace_back(line);
        }
    });
    Runtime rt;
    auto* o = rt.CreateObject("o")->AddComponent<Owner>();
    o->StartRoutine(o->Parent());
    // The second and third child each wait one frame, one after the other, so the parent cannot
    // finish before frame 2.
    rt.RunFrames(3, kFrame);
    Log::SetSink({});
    Log::SetEnabled(wasEnabled);
    EXPECT_EQ(o->log, (std::vector<std::string>{"at:failed", "later:failed", "fine:ran"}));
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(rt.RunningRoutineCount(), 0u);
}

TEST(ClockTest, ScaledFrameTimeIsCappedAndUnscaledIsNot) {
    Runtime rt;
    rt.Tick(5.0);
    // 5 s is cut to 1/3 s for scaled time. The later 0.1 s at scale 2 gives 0.2 s, and Time adds
    // up the capped values, about 0.533 s.
    EXPECT_FLOAT_EQ(rt.Clock().DeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(rt.Clock().UnscaledDeltaTime(), 5.0f);
    rt.Clock().SetTimeScale(2.0f);
    rt.Tick(0.1);
    EXPECT_FLOAT_EQ(rt.Clock().DeltaTime(), 0.2f);
    EXPECT_NEAR(rt.Clock().Time(), 1.0f / 3.0f + 0.2f, 1e-6f);
    EXPECT_EQ(rt.Clock().FrameCount(), 2);
}

TEST(ClockTest, ManualCalendarMovesOnlyWhenTold) {
    Runtime rt;
    auto calendar = std::make_unique<ManualCalendar>(kUnixEpochTicks, 3600 * kTicksPerSecond);
    // Kept because ownership moves to the runtime; it is valid only as long as the runtime holds
    // the calendar.
    ManualCalendar* cal = calendar.get();
    rt.SetCalendar(std::move(calendar));
    EXPECT_EQ(rt.GetCalendar().UtcNowTicks(), kUnixEpochTicks);
    EXPECT_EQ(rt.GetCalendar().LocalNowTicks(), kUnixEpochTicks + 3600 * kTicksPerSecond);
    cal->AdvanceSeconds(90.5);
    EXPECT_EQ(rt.GetCalendar().UtcNowTicks(), kUnixEpochTicks + 905 * kTicksPerSecond / 10);
}

TEST(RandomTest, SeedReplaysAndRangesHoldTheirEnds) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Range(1, 100), b.Range(1, 100));
    }
    Random r(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 5000; ++i) {
        // The integer range leaves out its upper end, so 1, 2 and 3 are possible, while the float
        // range is allowed to return both of its ends.
        const int v = r.Range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4);
        sawLow |= v == 1;
        sawHigh |= v == 3;
        const float f = r.Range(0.5f, 2.0f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty integer range returns its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
}

}  // namespace
