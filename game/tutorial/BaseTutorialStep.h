// BaseTutorialStep — one step of the tutorial: a start condition and a routine that moves the
// pointer hand (TutorialManager::PointerTo) and ends when the player has done what it shows.
//
// The manager runs the steps of its list one after another, each once its `CanStart` holds, and
// advances past a step only when `ShowTutorial` ran to its end. A step points the hand at a
// control or at a place on the map; `PointedObject` names what a player would tap there (a
// button's object or a station's), for the headless player that follows the hand.
//
// The helpers turn screen points into the hand's parent space and bring a place of the map back
// into view when it has left the visible area for a while (the player dragged it away): the
// camera glides back `kSteerDelay` seconds after it left, once no finger is on the screen.
//
// Frame phase: ShowTutorial in the Routines phase; a step that follows its target does so in
// LateUpdate, after the camera has moved.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

class TutorialManager;

class BaseTutorialStep : public engine::Component {
public:
    /// Seconds of game time a place the hand points at stays out of view (with no finger on the
    /// screen) before the camera brings it back.
    static constexpr float kSteerDelay = 2.0f;

    TutorialManager* Manager = nullptr;

    virtual bool CanStart() = 0;
    /// Ends when the step is done.
    virtual engine::Routine ShowTutorial() = 0;
    virtual void Init(TutorialManager& manager) { Manager = &manager; }
    /// What a player taps to do what the hand shows now; nullptr while it shows nothing.
    virtual engine::GameObject* PointedObject() { return nullptr; }

    /// This step's routine is the one the manager runs.
    bool Running() const;

    BaseTutorialStep() = default;
    /// A step belongs to its scene's manager, never copied from a template.
    BaseTutorialStep(const BaseTutorialStep&) = delete;

protected:
    /// A screen point (pixels) in the space of the hand's parent, as its anchored position.
    engine::Vector2 PointerPointOf(engine::Vector2 screen) const;
    /// The screen point of `local` in `rect`'s own space (its pivot at the origin).
    static engine::Vector2 ScreenPointOf(const engine::RectTransform& rect,
                                         engine::Vector2 local = {});
    /// Whether `screen` lies in the part of the screen the map is seen through (the whole
    /// screen without the camera manager).
    bool InView(engine::Vector2 screen) const;
    /// Brings the map place `world` (seen at `screen`) back into view when it has been out of
    /// it for kSteerDelay seconds with no finger on the screen. Does nothing without the
    /// camera manager.
    void KeepInView(engine::Vector3 world, engine::Vector2 screen);

private:
    std::optional<float> outOfViewSince_;
};

}  // namespace game
