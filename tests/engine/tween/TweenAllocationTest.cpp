// Playing tweens must not touch the heap: a phone's frame budget has no room for it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "TweenTestSupport.h"

namespace {
// The count only ever grows, so a test must compare two readings and never expect an absolute
// value. It is atomic because operator new may be entered from more than one thread.
std::atomic<long> gAllocations{0};
}  // namespace

// Counts every allocation of this test program; the test reads the count around frames.
void* operator new(std::size_t size) {
    ++gAllocations;
    // operator new must return a usable pointer even for size zero, while malloc(0) may return
    // null, so an empty request asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so it has to go back through free. The
// count is not lowered here: a block taken and released within one frame still shows up.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;
using namespace tweentest;

namespace {

// Starts 40 endless tweens, five of each of eight kinds. Both vectors need at least 40 entries,
// and sink is captured by reference, so it must outlive the tweens.
void StartAssortedTweens(Runtime& rt, std::vector<GameObject*>& objects,
                         std::vector<Tinted*>& tints, float& sink) {
    for (int i = 0; i < 40; ++i) {
        GameObject* o = objects[static_cast<std::size_t>(i)];
        Transform& t = o->GetTransform();
        switch (i % 8) {
            case 0:
                Tweens(rt).Move(t, {5.0f, 1.0f, 0.0f}, 3.0f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tweens(rt).Scale(t, 2.0f, 0.25f).SetLoops(-1, LoopType::Restart);
                break;
            case 2:
                Tweens(rt).Rotate(t, {0.0f, 0.0f, 90.0f}, 0.5f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 3:
                Tweens(rt).PunchRotation(t, {0.0f, 0.0f, 5.0f}, 1.0f, 6, 1.0f).SetLoops(-1);
                break;
            case 4:
                TintTo(rt, *tints[static_cast<std::size_t>(i)], Color::Black(), 1.0f)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 5:
                Tweens(rt).Float(0.0f, 1.0f, 0.75f, [&sink](float v) { sink += v; }).SetLoops(-1);
                break;
            // The yoyo sequence covers nested tweens and a callback between them. It counts as one
            // active tween, its steps are not counted apart.
            case 6: {
                Sequence s = Tweens(rt).CreateSequence();
                s.Append(Tweens(rt).Scale(t, 1.1f, 0.4f))
                    .Append(Tweens(rt).Scale(t, 0.8f, 0.1f))
                    .AppendCallback([&sink] { sink += 1.0f; })
                    .Append(Tweens(rt).Scale(t, 1.0f, 0.1f));
                s.SetLoops(-1, LoopType::Yoyo);
                break;
            }
            default:
                Tweens(rt)
                    .DelayedCall(
                        0.3f, [&sink] { sink += 2.0f; }, true)
                    .SetLoops(-1);
                break;
        }
    }
}

TEST(TweenAllocation, SteadyPlayingAllocatesNothing) {
    Runtime rt;
    std::vector<GameObject*> objects;
    std::vector<Tinted*> tints;
    for (int i = 0; i < 40; ++i) {
        objects.push_back(rt.CreateObject("o"));
        tints.push_back(objects.back()->AddComponent<Tinted>());
    }
    float sink = 0.0f;
    const long beforeCreation = gAllocations.load();
    StartAssortedTweens(rt, objects, tints, sink);
    // Without this check the test would pass trivially if the replaced operator new were not in
    // use.
    ASSERT_GT(gAllocations.load(), beforeCreation);  // the counter does see allocations
    // Work done once at a tween's start stays outside the measured frames.
    rt.RunFrames(3, kFrame);                         // every tween has started

    TweenScheduler& tweens = Tweens(rt);
    const long before = gAllocations.load();
    // 600 frames are 9.375 s, so even the 3 s move wraps around three times and loop changes are
    // measured too.
    for (int f = 0; f < 600; ++f) {
        rt.Tick(kFrame);
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_EQ(tweens.ActiveCount(), 40u);
    EXPECT_GT(sink, 0.0f);
}

TEST(TweenAllocation, RecyclingTweensReusesTheirStorage) {
    Runtime rt;
    GameObject* o = rt.CreateObject("o");
    // One cycle runs a 0.125 s sequence (8 frames) and a 0.0625 s call (4 frames). Ten frames let
    // both finish, so their storage is free before the next cycle begins.
    auto cycle = [&] {
        Sequence s = Tweens(rt).CreateSequence();
        s.Append(Tweens(rt).Scale(o->GetTransform(), 1.1f, 0.0625f))
            .Append(Tweens(rt).Scale(o->GetTransform(), 1.0f, 0.0625f));
        Tweens(rt).DelayedCall(0.0625f, [] {});
        rt.RunFrames(10, kFrame);
    };
    cycle();  // grows the pool once
    const long before = gAllocations.load();
    for (int i = 0; i < 50; ++i) {
        cycle();
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
}

}  // namespace
