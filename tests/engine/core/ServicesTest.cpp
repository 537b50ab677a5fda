/*
 * Checks how a runtime holds services: looked up by class, replaced by a second install, destroyed
 * in reverse order, and called in the frame phases they ask for. It also checks which changes move
 * the structure version. Helper services write down what happens to them, either into a vector
 * outside the runtime, which must outlive it, or into a list of their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

struct Clock {
    int ticks = 0;
};
struct NeverInstalled {};

/// Notes its name when destroyed, and whether the service it leans on was still there.
template <int N>
struct Noting {
    // Both pointers are used by the destructor, so they must be set before the service can be
    // destroyed.
    std::vector<std::string>* log = nullptr;
    Runtime* rt = nullptr;
    std::string name;
    ~Noting() {
        // Runs during the runtime's teardown, so it needs look-ups to keep working while services
        // are being destroyed.
        const bool clockThere = rt->GetService<Clock>() != nullptr;
        log->push_back(name + (clockThere ? " (clock there)" : " (clock gone)"));
    }
};

/// Records every phase it is called in.
class PhaseRecorder : public FrameSystem {
public:
    // All bits are set by default, which asks for every phase.
    explicit PhaseRecorder(std::uint32_t phases = ~0u) : phases_(phases) {}
    void OnPhase(FramePhase phase) override { seen.push_back(phase); }
    std::uint32_t Phases() const override { return phases_; }
    std::vector<FramePhase> seen;

private:
    std::uint32_t phases_;
};

TEST(ServicesTest, ALookUpFindsTheInstalledServiceAndNothingElse) {
    Runtime rt;
    EXPECT_EQ(rt.GetService<Clock>(), nullptr);
    Clock& clock = rt.EmplaceService<Clock>();
    EXPECT_EQ(rt.GetService<Clock>(), &clock);
    EXPECT_EQ(rt.GetService<NeverInstalled>(), nullptr);

    Runtime other;  // services belong to their runtime
    EXPECT_EQ(other.GetService<Clock>(), nullptr);

    // Installing the same class again replaces the entry, so the look-up now gives the second
    // Clock and its 7 ticks.
    Clock& replacement = rt.EmplaceService<Clock>();
    replacement.ticks = 7;
    EXPECT_EQ(rt.GetService<Clock>()->ticks, 7);
}

// N only makes the classes differ; two services of one class would replace each other.
template <int N>
void InstallNoting(Runtime& rt, std::vector<std::string>& log, std::string name) {
    auto service = std::make_unique<Noting<N>>();
    service->log = &log;
    service->rt = &rt;
    service->name = std::move(name);
    rt.SetService(std::move(service));
}

TEST(ServicesTest, TheLastInstalledServiceGoesFirstAtTeardown) {
    std::vector<std::string> log;
    {
        // The inner block ends the runtime's life before log is read.
        Runtime rt;
        rt.EmplaceService<Clock>();
        InstallNoting<1>(rt, log, "first");
        InstallNoting<2>(rt, log, "second");
    }
    // Each was destroyed while the services installed before it were still there.
    EXPECT_EQ(log, (std::vector<std::string>{"second (clock there)", "first (clock there)"}));
}

// Services are found by class, so each recorder is a class of its own.
struct EveryPhase : PhaseRecorder {};
struct UpdateAndRender : PhaseRecorder {
    UpdateAndRender()
        : PhaseRecorder(PhaseBit(FramePhase::Update) | PhaseBit(FramePhase::Render)) {}
};

TEST(ServicesTest, SystemsAreCalledInThePhasesTheyAskFor) {
    Runtime rt;
    auto& every = rt.EmplaceService<EveryPhase>();
    auto& two = rt.EmplaceService<UpdateAndRender>();
    rt.Tick(1.0 / 60);
    EXPECT_EQ(every.seen,
              (std::vector<FramePhase>{FramePhase::Input, FramePhase::Time, FramePhase::Start,
                                       FramePhase::Update, FramePhase::Routines, FramePhase::Tweens,
                                       FramePhase::LateUpdate, FramePhase::Render,
                                       FramePhase::EndOfFrame, FramePhase::Cleanup}));
    EXPECT_EQ(two.seen, (std::vector<FramePhase>{FramePhase::Update, FramePhase::Render}));

    // A replaced system is no longer called; its successor is, in its own phases.
    auto& next = rt.EmplaceService<UpdateAndRender>();
    rt.Tick(1.0 / 60);
    EXPECT_EQ(next.seen, (std::vector<FramePhase>{FramePhase::Update, FramePhase::Render}));
    // Ten phases a frame over two frames.
    EXPECT_EQ(every.seen.size(), 20u);
}

// Counts the structure versions it sees change.
struct StructureWatch {
    explicit StructureWatch(const Runtime& rt) : rt(rt), last(rt.StructureVersion()) {}
    // Remembers the version it just saw, so each call answers for the changes since the previous
    // one.
    bool Changed() {
        const bool changed = rt.StructureVersion() != last;
        last = rt.StructureVersion();
        return changed;
    }
    const Runtime& rt;
    std::uint64_t last;
};

TEST(ServicesTest, TheStructureVersionMovesWithTheTreeButNotWithActivation) {
    Runtime rt;
    GameObject* a = rt.CreateObject("a");
    GameObject* b = rt.CreateObject("b");
    GameObject* c = rt.CreateObject("c", a);
    StructureWatch watch(rt);
    // The steps build on each other and must keep this order: the component removed is the one
    // just added, d gives b a second child so that moving c to the front changes something, and c
    // leaves a before a is destroyed.
    const struct {
        const char* what;
        std::function<void()> change;
        bool counts;
    } steps[] = {
        {"create", [&] { rt.CreateObject("d", b); }, true},
        {"add a component", [&] { c->AddComponent<Component>(); }, true},
        {"remove a component", [&] { rt.Destroy(c->GetComponent<Component>()); }, true},
        {"reparent", [&] { c->SetParent(b); }, true},
        {"reorder", [&] { c->SetAsFirstSibling(); }, true},
        {"instantiate", [&] { rt.Instantiate(*b); }, true},
        {"destroy", [&] { rt.Destroy(a); }, true},
        {"deactivate", [&] { b->SetActive(false); }, false},
        {"activate", [&] { b->SetActive(true); }, false},
        {"move",
         [&] {
             b->GetTransform().SetLocalPosition({1, 2, 3});
         },
         false},
    };
    for (const auto& step : steps) {
        // Names the failing step, as all of them share one expectation.
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(watch.Changed(), step.counts);
    }
}

}  // namespace
