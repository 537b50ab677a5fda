// TutorialManager — runs the tutorial's steps one after another and owns the pointer hand they
// move around.
//
// The steps (`m_Steps`, in the order they run) each wait for their own start condition; only the
// current one is asked, so a step whose condition is false holds back every later one. The index
// of the next step (`CurrentStep`) is the save's "TutorialStep" (TutorialProgress holds it for the
// save; the next save writes a new index, not the step's end), so a finished step never shows
// again, across restarts and level changes; an index at or past the end means the tutorial is
// over for good.
//
// Per frame (Update), nothing while `SkipUpdate`: a step runs, the index is past the end, the
// manager is younger than kStartDelay seconds, or the current step cannot start. Otherwise the
// current step's routine starts and `TutorialInProgress` is true until it ends. A step that runs
// to its end advances the index by one and hides the hand. A step that ends any other way (an
// exception in it, its routine stopped) leaves the index where it is, logs the error and clears
// the flag, so it runs again; the flag is also cleared when a manager is created, so a step cut
// short by a scene reload (a level change, the tuning panel) runs again in the new scene.
//
// The hand (`m_Pointer`, its pivot on the fingertip) lives on its own canvas, over the map's
// controls, the upgrade cards and the header, under the popups, so a popup hides it with what it
// points at. `PointerTo` may move it under another rectangle for a while (the purchase button
// over the map), where it is drawn over that control and goes with it.
//
// `tutorialFinished` says whether every step is done: on the first frame and whenever that
// changes (the interstitial policy waits for it where the policy asks for a finished tutorial).
//
// Frame phase: Update; the steps' routines in the Routines phase.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/common/Hook.h"
#include "game/common/Singleton.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class BaseTutorialStep;
class CameraManager;

class TutorialManager : public Singleton<TutorialManager, InstanceLifetime::Scene> {
public:
    /// Seconds of game time after creation before the first step may start.
    static constexpr float kStartDelay = 0.1f;

    TutorialManager() = default;
    /// One per scene, never copied from a template.
    TutorialManager(const TutorialManager&) = delete;

    // ---- set in the scene -----------------------------------------------------------------------
    /// The pointer hand; its pivot is the fingertip.
    engine::RectTransform* m_Pointer = nullptr;
    std::vector<BaseTutorialStep*> m_Steps;
    /// The map camera's manager, for steps that bring the camera to what they point at; empty:
    /// the camera is left alone.
    engine::Ref<CameraManager> cameraManager;
    /// Whether every step is done (the interstitial policy's "tutorial finished").
    Hook<void(bool finished)> tutorialFinished;

    // ---- statics -------------------------------------------------------------------------------
    /// Index of the next step to run; the save's "TutorialStep".
    static int CurrentStep();
    static void SetCurrentStep(int step);
    /// True while a step runs.
    static bool TutorialInProgress() { return tutorialInProgress_; }

    engine::RectTransform* Pointer() const { return m_Pointer; }
    /// The hand's picture: the first image in `m_Pointer`'s tree, found on first use.
    engine::Image* PointerImage();
    /// Time since start (seconds of game time) when the manager was created.
    float StartTime() const { return m_StartTime; }
    bool SkipUpdate();
    /// Every step is done.
    bool Finished() const;
    /// The step whose routine runs, or nullptr.
    BaseTutorialStep* RunningStep() const { return running_.Get(); }
    /// What the running step's hand points at for a player to tap, or nullptr.
    engine::GameObject* PointedObject() const;
    /// Where the fingertip is on the screen (pixels) while the hand is seen; empty otherwise.
    std::optional<engine::Vector2> PointerScreenPoint();

    /// Shows the hand at `target` (an anchored position in its parent: `parent` when given,
    /// else where it is) turned by `rotation` degrees, and ends once `complete` holds (asked once
    /// a frame, from the next frame on). Then the turn is undone and, with a `parent`, the hand
    /// goes back to where it was. The hand stays shown.
    engine::Routine PointerTo(engine::Vector2 target, std::function<bool()> complete,
                              engine::RectTransform* parent, float rotation);
    void HidePointer();
    /// Shows or hides the hand's picture without ending what it shows (its target is out of
    /// view for a moment).
    void SetPointerSeen(bool seen);

    void Update() override;

protected:
    void OnAwake() override;

private:
    engine::Routine RunStep(BaseTutorialStep& step);
    void ReportFinishedWhenChanged();
    /// The hand back under its parent from the scene, where a step cut short may have left it.
    void ReturnPointerHome();

    static inline bool tutorialInProgress_ = false;

    float m_StartTime = 0.0f;
    engine::Image* m_PointerImage = nullptr;
    engine::Ref<BaseTutorialStep> running_;
    engine::Ref<engine::GameObject> home_;
    engine::Vector3 homeScale_{1.0f, 1.0f, 1.0f};
    std::optional<bool> reportedFinished_;
};

}  // namespace game
