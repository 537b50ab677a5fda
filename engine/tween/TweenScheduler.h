// TweenScheduler — tweens, sequences and delayed calls: values that glide over time.
//
// What it is for: moving, scaling, turning and shaking transforms, fading colours,
// gliding plain numbers and calling something later, on game time or on unscaled time.
// Reach it with `Tweens(runtime)` or `Tweens(component)`, which install it on first use.
//
// Frame phase: everything advances in FramePhase::Tweens, after routines and before
// LateUpdate. A tween's time counts from the frame after the one that created it, one
// frame's time step (DeltaTime, or UnscaledDeltaTime when it ignores the time scale) at a
// time. A tween of `d` seconds after a delay `w` lands exactly on its end value, and then
// calls OnComplete once, in the first frame in which its counted time reaches w + d.
// Default ease: Ease::OutQuad.
//
// Targets are held weakly: a tween whose object or component is destroyed stops silently
// (no callback, nothing written), and so does a sequence holding such a tween. Tweens
// created or killed inside any tween callback are safe; new ones start in a later frame.
// Tweens survive scene loads unless linked to a scene object (Tween::SetTarget).
//
// What it never does: allocate while playing (records are pooled and reused; only
// creating a tween may allocate, and only until the pool has grown), read the wall clock,
// run on another thread, or keep a destroyed object alive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class TweenPool;
enum class TweenKind : std::uint8_t;
}  // namespace detail

class TweenScheduler : public FrameSystem {
public:
    explicit TweenScheduler(Runtime& runtime);
    TweenScheduler(const TweenScheduler&) = delete;
    TweenScheduler& operator=(const TweenScheduler&) = delete;
    ~TweenScheduler() override;

    // ---- transforms (durations in seconds; the start value is read when the tween starts) --
    /// World position to `world`.
    Tween Move(Transform& transform, Vector3 world, float duration);
    Tween LocalMove(Transform& transform, Vector3 local, float duration);
    Tween Scale(Transform& transform, Vector3 localScale, float duration);
    Tween Scale(Transform& transform, float uniformScale, float duration);
    /// World Euler angles (degrees) to `euler`; see RotateMode. Lands exactly on `euler`.
    Tween Rotate(Transform& transform, Vector3 euler, float duration,
                 RotateMode mode = RotateMode::Shortest);
    Tween LocalRotate(Transform& transform, Vector3 euler, float duration,
                      RotateMode mode = RotateMode::Shortest);
    /// Shakes the local Euler angles around where they are and returns exactly there:
    /// `punch` degrees per axis at the first swing, `vibrato` full swings over `duration`
    /// (at least 1), decaying linearly to nothing; swings the other way reach `elasticity`
    /// (0..1) of the forward ones. The punch follows its own curve and ignores the ease.
    Tween PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);

    // ---- values --------------------------------------------------------------------------
    /// A colour of `target` (an image, a sprite, ...) read with `get` at the start and written
    /// with `set` each frame, to `end`. Stops silently when `target` is destroyed.
    Tween ColorTo(Component& target, std::function<Color()> get, std::function<void(Color)> set,
                  Color end, float duration);
    /// A plain number from `from` to `to`, handed to `onValue` each frame (float arithmetic).
    Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    /// The same in double arithmetic.
    Tween Double(double from, double to, float duration, std::function<void(double)> onValue);

    // ---- time ---------------------------------------------------------------------------
    /// Calls `callback` once `seconds` have passed (unscaled seconds with `ignoreTimeScale`).
    Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = false);
    /// An empty sequence to fill in this frame; it starts playing in the next one.
    Sequence CreateSequence();

    // ---- killing (never completes: no callback, values stay where they are) --------------
    /// Every tween on the object's transform or on any of its components, and every sequence
    /// holding one. Returns how many tweens and sequences were killed.
    int KillTweensOf(const GameObject& object);
    /// Every tween on this transform (not those on the object's components).
    int KillTweensOf(const Transform& transform);
    /// Every tween on this component.
    int KillTweensOf(const Component& component);
    void KillAll();

    /// Tweens, delayed calls and sequences alive (playing, paused or waiting).
    std::size_t ActiveCount() const;

    void OnPhase(FramePhase phase) override;
    std::uint32_t Phases() const override { return PhaseBit(FramePhase::Tweens); }

private:
    Tween Make(detail::TweenKind kind, float duration);
    Tween MakeTransformTween(detail::TweenKind kind, Transform& transform, Vector3 to,
                             float duration);

    Runtime* runtime_;
    std::shared_ptr<detail::TweenPool> pool_;
};

/// The runtime's tween scheduler, installed on first use.
TweenScheduler& Tweens(Runtime& runtime);
TweenScheduler& Tweens(const Component& component);

}  // namespace engine
