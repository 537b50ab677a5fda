/*
 * Runs the tutorial steps in list order and lends them the pointer hand. Update starts RunStep for
 * the step at the saved index; RunStep awaits that step's ShowTutorial, which in turn can await
 * PointerTo to place the hand and wait for the player. The index moves on only after a completed
 * routine, so an interrupted step is started again. A static flag keeps a second step from
 * starting meanwhile, and changes of the finished state go out through tutorialFinished.
 */
#include "game/tutorial/TutorialManager.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/TutorialProgress.h"
#include "game/tutorial/BaseTutorialStep.h"

namespace game {
namespace {

/// TutorialInProgress for as long as a step's routine lives: however the routine ends (its step
/// done, an exception, stopped with its scene), the flag goes with it.
class InProgressFlag {
public:
    explicit InProgressFlag(bool& flag) : flag_(flag) { flag_ = true; }
    // A copy would clear the flag when destroyed, while the step still runs.
    InProgressFlag(const InProgressFlag&) = delete;
    InProgressFlag& operator=(const InProgressFlag&) = delete;
    ~InProgressFlag() { flag_ = false; }

private:
    bool& flag_;
};

}  // namespace

int TutorialManager::CurrentStep() {
    return TutorialProgress::CurrentStep();
}

void TutorialManager::SetCurrentStep(int step) {
    TutorialProgress::SetCurrentStep(step);
}

void TutorialManager::OnAwake() {
    // A step cut short in the scene before (a level change, a reload) left the flag set.
    tutorialInProgress_ = false;
    // Steps get their manager here, before Update can start one; empty entries in the list are
    // tolerated.
    for (BaseTutorialStep* step : m_Steps) {
        if (step != nullptr) {
            step->Init(*this);
        }
    }
    m_StartTime = GetRuntime().Clock().Time();
    if (m_Pointer != nullptr) {
        engine::GameObject& hand = m_Pointer->GetGameObject();
        // The scene's parent and scale are remembered before a step can move the hand, for
        // ReturnPointerHome to restore.
        home_ = engine::Ref<engine::GameObject>(hand.Parent());
        homeScale_ = hand.GetTransform().LocalScale();
    }
}

engine::Image* TutorialManager::PointerImage() {
    if (m_PointerImage == nullptr && m_Pointer != nullptr) {
        m_PointerImage = m_Pointer->GetGameObject().GetComponentInChildren<engine::Image>(true);
    }
    return m_PointerImage;
}

// With 4 steps, the indices 0 to 3 are still to run and 4 or more is finished; an empty list is
// finished at once.
bool TutorialManager::Finished() const {
    return CurrentStep() >= static_cast<int>(m_Steps.size());
}

bool TutorialManager::SkipUpdate() {
    // Finished() has to be ruled out before m_Steps is indexed with the current step below.
    if (TutorialInProgress() || Finished()) {
        return true;
    }
    if (GetRuntime().Clock().Time() - m_StartTime < kStartDelay) {
        return true;
    }
    BaseTutorialStep* step = m_Steps[static_cast<std::size_t>(CurrentStep())];
    return step == nullptr || !step->CanStart();
}

engine::GameObject* TutorialManager::PointedObject() const {
    BaseTutorialStep* step = RunningStep();
    return step != nullptr ? step->PointedObject() : nullptr;
}

std::optional<engine::Vector2> TutorialManager::PointerScreenPoint() {
    const engine::Image* image = PointerImage();
    // Covers both ways of hiding: HidePointer deactivates the hand's object, SetPointerSeen(false)
    // only disables its picture.
    if (m_Pointer == nullptr || image == nullptr || !image->IsActiveAndEnabled()) {
        return std::nullopt;
    }
    return m_Pointer->LocalPointToScreenPoint({});  // the pivot: the fingertip
}

void TutorialManager::Update() {
    // Comes before the early return, since a finished tutorial makes SkipUpdate true and would
    // otherwise not be reported here.
    ReportFinishedWhenChanged();
    if (SkipUpdate()) {
        return;
    }
    StartRoutine(RunStep(*m_Steps[static_cast<std::size_t>(CurrentStep())]));
}

engine::Routine TutorialManager::RunStep(BaseTutorialStep& step) {
    // Lives in the routine's own frame, so destroying a suspended routine clears the flag as well.
    const InProgressFlag inProgress(tutorialInProgress_);
    running_ = engine::Ref<BaseTutorialStep>(&step);
    engine::Routine show = step.ShowTutorial();
    const bool completed = co_await std::move(show);
    running_.Reset();
    if (!completed) {
        engine::Log::Error("tutorial: the step " + step.GetGameObject().Name() +
                           " stopped before it was done; it runs again");
        // PointerTo's own clean-up after its wait may not have run, so the hand could still be
        // turned or sit under a step's control.
        ReturnPointerHome();
        HidePointer();
        co_return;
    }
    SetCurrentStep(CurrentStep() + 1);
    HidePointer();
    // After the last of 4 steps the index goes from 3 to 4, and listeners hear of it now instead
    // of at the next Update.
    ReportFinishedWhenChanged();
}

void TutorialManager::ReportFinishedWhenChanged() {
    const bool finished = Finished();
    // reportedFinished_ starts empty, which differs from both true and false, so the first call
    // reports either state.
    if (reportedFinished_ != finished) {
        reportedFinished_ = finished;
        tutorialFinished(finished);
    }
}

engine::Routine TutorialManager::PointerTo(engine::Vector2 target, std::function<bool()> complete,
                                           engine::RectTransform* parent, float rotation) {
    // Without a hand the step still waits for the player's action, so the tutorial keeps its
    // order.
    if (m_Pointer == nullptr) {
        engine::WaitUntil done{std::move(complete)};
        co_await std::move(done);
        co_return;
    }
    if (engine::Image* image = PointerImage()) {
        image->color = engine::Color::White();
    }
    // An earlier SetPointerSeen(false) would otherwise leave the picture disabled although the
    // object is active.
    SetPointerSeen(true);
    engine::GameObject& hand = m_Pointer->GetGameObject();
    const engine::Ref<engine::GameObject> formerParent(hand.Parent());
    const int formerIndex = hand.SiblingIndex();
    const engine::Vector3 formerScale = hand.GetTransform().LocalScale();
    if (rotation != 0.0f) {
        hand.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, rotation});
    }
    if (parent != nullptr) {
        hand.SetParent(&parent->GetGameObject(), true);
        hand.SetAsLastSibling();  // drawn over the rest of its new parent
    }
    // Set after the change of parent, because an anchored position is relative to the parent.
    m_Pointer->SetAnchoredPosition(target);
    hand.SetActive(true);

    engine::WaitUntil done{std::move(complete)};
    co_await std::move(done);

    hand.GetTransform().SetLocalEulerAngles({});
    if (parent != nullptr && formerParent.Get() != nullptr) {
        hand.SetParent(formerParent.Get(), true);
        // The place among the siblings can be restored only once the hand is back under its former
        // parent.
        hand.SetSiblingIndex(formerIndex);
        hand.GetTransform().SetLocalScale(
            formerScale);  // not what the other parent's scale made it
    }
}

void TutorialManager::HidePointer() {
    if (m_Pointer != nullptr) {
        m_Pointer->GetGameObject().SetActive(false);
    }
}

void TutorialManager::SetPointerSeen(bool seen) {
    if (engine::Image* image = PointerImage()) {
        image->SetEnabled(seen);
    }
}

void TutorialManager::ReturnPointerHome() {
    engine::GameObject* home = home_.Get();
    if (m_Pointer == nullptr || home == nullptr) {
        return;
    }
    engine::GameObject& hand = m_Pointer->GetGameObject();
    hand.GetTransform().SetLocalEulerAngles({});
    // A hand already at home needs only its turn undone; its scale is left as it is.
    if (hand.Parent() != home) {
        hand.SetParent(home, true);
        hand.GetTransform().SetLocalScale(homeScale_);
    }
}

}  // namespace game
