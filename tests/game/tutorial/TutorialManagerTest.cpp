// The manager on its own, with scripted steps: when a step may start, what a step that fails
// leaves behind, and where PointerTo leaves the hand. (The real steps are tested through the
// screen in the flow tests.)
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/headless/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/TutorialProgress.h"
#include "game/tutorial/BaseTutorialStep.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/UiKit.h"
#include "tests/game/shell/ShellFixture.h"

namespace tutorial_test {
namespace {

using game::TutorialManager;

/// A step that starts when told, counts its runs, fails when told and ends when told.
class ScriptedStep : public game::BaseTutorialStep {
public:
    bool canStart = true;
    bool failNext = false;
    bool done = false;
    int runs = 0;
    /// Where it points, and under which rectangle (none: where the hand is).
    engine::RectTransform* parent = nullptr;

    bool CanStart() override { return canStart; }
    engine::Routine ShowTutorial() override {
        ++runs;
        // The run is counted before the throw, so a failed run shows in `runs`. Clearing the flag
        // first makes the failure happen once: the next run gets as far as pointing.
        if (failNext) {
            failNext = false;
            throw std::runtime_error("the step broke");
        }
        engine::Routine pointing = Manager->PointerTo(
            {10.0f, 20.0f}, [this] { return done; }, parent, 0.0f);
        co_await std::move(pointing);
    }
};

class TutorialManagerTest : public testing::Test {
protected:
    TutorialManagerTest() : kit(game::UiKit::Create(h.Rt())) {
        // The stored step outlives a single manager, so each test begins from 0. A test that needs
        // another value sets it before Create.
        game::TutorialProgress::SetCurrentStep(0);
        engine::Canvas& canvas = kit.Canvas("Canvas", 0);
        root = &canvas.GetGameObject();
        home = &kit.Stretched("Home", *root);
        // The hand sits between two siblings, at index 1 of 0 to 2, so a hand put back at the
        // front or the end of its old parent can be told from one put back in its place.
        kit.Object("Before", *home, {});
        engine::GameObject& hand = kit.Object("Hand", *home, {.size = {50.0f, 50.0f}});
        kit.Object("After", *home, {});
        game::UiKit::Paint(hand, {});
        // Hidden from the start, so HandShown() turns true only once a step has brought the hand
        // up.
        hand.SetActive(false);
        pointer = hand.GetComponent<engine::RectTransform>();
        button = kit.Object("Button", *root, {.position = {200.0f, 300.0f}})
                     .GetComponent<engine::RectTransform>();
    }

    /// A manager over `count` scripted steps, created now.
    void Create(int count) {
        engine::GameObject* o = h.Rt().CreateObject("Tutorial");
        // Inactive until the pointer and the steps are assigned, so the manager comes up with both
        // in place.
        o->SetActive(false);
        for (int i = 0; i < count; ++i) {
            steps.push_back(
                h.Rt().CreateObject("Step" + std::to_string(i), o)->AddComponent<ScriptedStep>());
        }
        manager = o->AddComponent<TutorialManager>();
        manager->m_Pointer = pointer;
        manager->m_Steps.assign(steps.begin(), steps.end());
        o->SetActive(true);
    }
    bool HandShown() { return pointer->GetGameObject().ActiveInHierarchy(); }

    // Declared before `kit`, whose initialiser already uses this harness's runtime.
    engine::Harness h;
    game::UiKit kit;
    engine::GameObject* root = nullptr;
    engine::GameObject* home = nullptr;
    engine::RectTransform* pointer = nullptr;
    engine::RectTransform* button = nullptr;
    // Indexed by step number. The objects belong to the harness's runtime; these pointers only
    // observe them.
    std::vector<ScriptedStep*> steps;
    TutorialManager* manager = nullptr;
};

TEST_F(TutorialManagerTest, StepsRunOneAfterAnotherEachOnceItsOwnConditionHolds) {
    Create(2);
    // Setting this after Create is early enough: no time has run yet, and the manager starts no
    // step in its first tenth of a second.
    steps[0]->canStart = false;
    steps[1]->canStart = true;
    h.RunSeconds(0.5);
    EXPECT_EQ(steps[1]->runs, 0) << "a later step started before the current one";
    EXPECT_FALSE(HandShown());

    steps[0]->canStart = true;
    h.RunFrames(1);
    EXPECT_EQ(steps[0]->runs, 1);
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(TutorialManager::TutorialInProgress());
    h.RunFrames(5);
    EXPECT_EQ(steps[0]->runs, 1) << "started again while running";

    // Closed before step 0 ends; otherwise step 1 could start within the next two frames and hide
    // the state between steps that is checked here.
    steps[1]->canStart = false;
    steps[0]->done = true;
    h.RunFrames(2);
    EXPECT_EQ(TutorialManager::CurrentStep(), 1);
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(TutorialManager::TutorialInProgress());
    steps[1]->canStart = true;
    h.RunFrames(1);
    EXPECT_EQ(steps[1]->runs, 1);
}

TEST_F(TutorialManagerTest, NoStepStartsInTheManagersFirstTenthOfASecond) {
    Create(1);
    h.RunSeconds(0.08);
    EXPECT_EQ(steps[0]->runs, 0);
    // 0.08 + 0.05 = 0.13 seconds in total, just past the tenth.
    h.RunSeconds(0.05);
    EXPECT_EQ(steps[0]->runs, 1);
}

class TutorialOverTest : public TutorialManagerTest, public testing::WithParamInterface<int> {};

TEST_P(TutorialOverTest, AStoredStepAtOrPastTheEndMeansTheTutorialIsOver) {
    // Replaces the 0 stored by the fixture, and must come before the manager is created.
    game::TutorialProgress::SetCurrentStep(GetParam());
    Create(2);
    bool finished = false;
    manager->tutorialFinished.Connect([&](bool f) { finished = f; });
    h.RunSeconds(0.5);
    EXPECT_EQ(steps[0]->runs + steps[1]->runs, 0);
    EXPECT_FALSE(HandShown());
    EXPECT_TRUE(finished);
    // The stored number is left as it is: 7 stays 7 and is not cut down to the 2 steps there are.
    EXPECT_EQ(TutorialManager::CurrentStep(), GetParam());
}

// With two steps, 2 is the first value past the last index and 7 lies well beyond it.
INSTANTIATE_TEST_SUITE_P(StoredSteps, TutorialOverTest, testing::Values(2, 7));

TEST_F(TutorialManagerTest, TheFinishedReportFollowsTheLastStep) {
    Create(1);
    std::vector<bool> reports;
    manager->tutorialFinished.Connect([&](bool f) { reports.push_back(f); });
    h.RunSeconds(0.5);
    // Comparing the whole list also catches a repeated report: exactly one false while the step
    // runs, then exactly one true after it.
    EXPECT_EQ(reports, std::vector<bool>{false});
    steps[0]->done = true;
    h.RunFrames(2);
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
}

TEST_F(TutorialManagerTest, AStepThatFailsIsNotCountedAndRunsAgain) {
    shelltest::LogCapture log;
    Create(1);
    steps[0]->failNext = true;
    // Long enough for the opening tenth, the failing run and the fresh start after it.
    h.RunSeconds(0.2);
    EXPECT_FALSE(log.errors.empty());
    EXPECT_EQ(TutorialManager::CurrentStep(), 0);
    // Not held back by a flag left set: it has started again and shows the hand.
    EXPECT_EQ(steps[0]->runs, 2);
    EXPECT_TRUE(HandShown());
    steps[0]->done = true;
    h.RunFrames(2);
    EXPECT_EQ(TutorialManager::CurrentStep(), 1);
}

TEST_F(TutorialManagerTest, PointingUnderAnotherRectangleDrawsOnTopThenGoesBackWhereItWas) {
    Create(1);
    steps[0]->parent = button;
    // Gives the button a child of its own. The hand must then come after it, at index 1 of two;
    // with no other child, first and last would be the same place.
    kit.Object("ButtonLabel", button->GetGameObject(), {});
    h.RunSeconds(0.2);
    engine::GameObject& hand = pointer->GetGameObject();
    ASSERT_EQ(hand.Parent(), &button->GetGameObject());
    EXPECT_EQ(hand.SiblingIndex(), static_cast<int>(button->GetGameObject().Children().size()) - 1);
    EXPECT_EQ(pointer->AnchoredPosition(), (engine::Vector2{10.0f, 20.0f}));

    steps[0]->done = true;
    h.RunFrames(2);
    EXPECT_EQ(hand.Parent(), home);
    EXPECT_EQ(hand.SiblingIndex(), 1);
}

}  // namespace
}  // namespace tutorial_test
