// TweenRecord — internal: the state of one tween, delayed call or sequence in the pool.
// The game never includes this header; it reaches records through `Tween` handles.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine::detail {

enum class TweenKind : std::uint8_t {
    Interval,  ///< a delayed call: time passes, OnComplete does the work
    LocalMove,
    Move,
    Scale,
    LocalRotate,
    Rotate,
    PunchRotation,
    Color,
    Float,
    Double,
    Sequence,
};

enum class RecordState : std::uint8_t { Free, Alive, Killed };

inline constexpr std::uint32_t kNoRecord = 0xffffffffu;

/// What a tween animates and what it is linked to (Tween::SetTarget), all held weakly. A
/// tween whose target or link is gone stops silently; KillTweensOf finds it through either.
struct TweenTarget {
    Ref<GameObject> object;  ///< the animated object, or the owner of the animated component
    Ref<Component> component;
    bool hasObject = false;
    bool hasComponent = false;
    bool onTransform = false;  ///< animates the object's transform
    Ref<GameObject> linkObject;
    Ref<Component> linkComponent;
    bool hasLinkObject = false;
    bool hasLinkComponent = false;

    bool Alive() const {
        return (!hasObject || object.Alive()) && (!hasComponent || component.Alive()) &&
               (!hasLinkObject || linkObject.Alive()) &&
               (!hasLinkComponent || linkComponent.Alive());
    }
    bool IsOn(const GameObject* o) const {
        return (hasObject && object.Get() == o) || (hasLinkObject && linkObject.Get() == o);
    }
    bool IsOn(const Component* c) const {
        return (hasComponent && component.Get() == c) ||
               (hasLinkComponent && linkComponent.Get() == c);
    }
};

/// One entry of a sequence: a nested tween or a callback, at a time in one pass.
struct SequenceItem {
    double at = 0.0;                   ///< seconds from the start of a pass of the sequence
    std::uint32_t record = kNoRecord;  ///< the nested tween; kNoRecord for a callback
    std::function<void()> callback;
};

struct TweenRecord {
    // ---- identity ------------------------------------------------------------------
    std::uint32_t generation = 0;
    RecordState state = RecordState::Free;
    TweenKind kind = TweenKind::Interval;
    std::uint32_t parent = kNoRecord;  ///< the sequence that holds this tween

    // ---- timing (seconds) ----------------------------------------------------------
    float duration = 0.0f;  ///< one pass; for a sequence see `sequenceDuration`
    float delay = 0.0f;
    int loops = 1;  ///< passes; -1 endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool ignoreTimeScale = false;
    bool paused = false;
    bool started = false;            ///< start values captured, first value applied
    bool advancing = false;          ///< being moved now; a Kill(true) meanwhile is deferred
    bool completeRequested = false;  ///< Kill(true) arrived while advancing
    bool finished = false;           ///< a sequence whose last pass has ended
    std::int64_t firstFrame = 0;     ///< first frame whose time counts
    double elapsed = 0.0;            ///< top-level: seconds advanced, the delay included
    double pos = 0.0;                ///< playhead over all passes, 0 to FullDuration()

    // ---- sequence playhead ---------------------------------------------------------
    int pass = 0;
    double passPos = 0.0;  ///< seconds into the current pass, in its playing direction
    bool passBegun = false;
    bool passEnded = false;  ///< the current pass reached its end; the next waits for time
    double sequenceDuration = 0.0;
    double lastAddedAt = 0.0;         ///< where Join places the next tween
    std::vector<SequenceItem> items;  ///< sorted by `at`, ties in the order added

    // ---- target and values -----------------------------------------------------------
    TweenTarget target;
    Vector3 from{};
    Vector3 to{};
    Vector3 delta{};  ///< rotation: the turn per axis chosen at the start
    RotateMode rotateMode = RotateMode::Shortest;
    int vibrato = 10;
    float elasticity = 1.0f;
    engine::Color colorFrom{};
    engine::Color colorTo{};
    double numberFrom = 0.0;
    double numberTo = 0.0;

    // ---- callbacks -------------------------------------------------------------------
    std::function<void()> onComplete;
    std::function<void()> onStepComplete;
    std::function<void()> onUpdate;
    std::function<void(float)> setFloat;
    std::function<void(double)> setDouble;
    std::function<engine::Color()> getColor;
    std::function<void(engine::Color)> setColor;

    /// Length of one pass in seconds.
    double PassDuration() const;
    /// Length of all passes; only meaningful when `loops` >= 0.
    double FullDuration() const;
    bool Endless() const { return loops < 0; }
    bool PassForward(int passIndex) const {
        return loopType == LoopType::Restart || passIndex % 2 == 0;
    }
    /// Normalised time within its pass (0..1, playing direction applied) at playhead `at`.
    float ProgressAt(double at) const;
    /// Reads the start values from the target (once, when the tween starts).
    void CaptureStart();
    /// Writes the value at normalised time `u` to the target; nothing if the target is gone.
    void Apply(float u);
    /// Back to a free slot's defaults; keeps the generation and the items' storage.
    void Reset();
};

}  // namespace engine::detail
