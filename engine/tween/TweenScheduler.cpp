/*
 * Turns requests for tweens, delayed calls and sequences into pool records, and passes frame time
 * and kill requests on to the pool. Each factory gets a record through Make, fills in its target
 * and values by index, and returns a handle made of pool, index and generation. Start values of
 * transforms and colours are not read here but later, when the record starts, so a factory stores
 * only the end value and the means to read the start. The kill functions differ only in the test
 * they hand to the pool.
 */
#include "engine/tween/TweenScheduler.h"

#include <algorithm>

#include "engine/tween/TweenPool.h"

namespace engine {

using detail::TweenKind;
using detail::TweenRecord;
using detail::TweenTarget;

// Handles are built from the same shared pool. The runtime is kept as a plain pointer and has to
// outlive the scheduler.
TweenScheduler::TweenScheduler(Runtime& runtime)
    : runtime_(&runtime), pool_(std::make_shared<detail::TweenPool>()) {}

TweenScheduler::~TweenScheduler() = default;

void TweenScheduler::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens) {
        return;
    }
    // Both time steps are handed over because each record may run on scaled or unscaled time.
    const FrameClock& clock = runtime_->Clock();
    pool_->Step(clock.DeltaTime(), clock.UnscaledDeltaTime(), clock.FrameCount());
}

Tween TweenScheduler::Make(TweenKind kind, float duration) {
    // Time counts from the next frame, whether created inside a frame or between frames.
    const std::uint32_t index = pool_->Create(kind, runtime_->Clock().FrameCount() + 1);
    // The reference stays good while the pool grows, because records are held by pointer and do
    // not move.
    TweenRecord& r = pool_->At(index);
    // A negative length becomes 0, so a DelayedCall with negative seconds is treated like one with
    // none.
    r.duration = duration > 0.0f ? duration : 0.0f;
    return Tween(pool_, index, r.generation);
}

Tween TweenScheduler::MakeTransformTween(TweenKind kind, Transform& transform, Vector3 to,
                                         float duration) {
    Tween t = Make(kind, duration);
    TweenRecord& r = pool_->At(t.Index());
    // Setting hasObject makes the record stop once the object is gone, and Apply depends on it
    // before touching the transform. Setting onTransform is what lets KillTweensOf(Transform) find
    // the record.
    r.target.object = Ref<GameObject>(&transform.Owner());
    r.target.hasObject = true;
    r.target.onTransform = true;
    r.to = to;
    return t;
}

Tween TweenScheduler::Move(Transform& transform, Vector3 world, float duration) {
    return MakeTransformTween(TweenKind::Move, transform, world, duration);
}

Tween TweenScheduler::LocalMove(Transform& transform, Vector3 local, float duration) {
    return MakeTransformTween(TweenKind::LocalMove, transform, local, duration);
}

Tween TweenScheduler::Scale(Transform& transform, Vector3 localScale, float duration) {
    return MakeTransformTween(TweenKind::Scale, transform, localScale, duration);
}

Tween TweenScheduler::Scale(Transform& transform, float uniformScale, float duration) {
    return Scale(transform, Vector3{uniformScale, uniformScale, uniformScale}, duration);
}

// The mode can be set after creation because it is first read in CaptureStart, when the turn per
// axis is chosen.
Tween TweenScheduler::Rotate(Transform& transform, Vector3 euler, float duration, RotateMode mode) {
    Tween t = MakeTransformTween(TweenKind::Rotate, transform, euler, duration);
    pool_->At(t.Index()).rotateMode = mode;
    return t;
}

Tween TweenScheduler::LocalRotate(Transform& transform, Vector3 euler, float duration,
                                  RotateMode mode) {
    Tween t = MakeTransformTween(TweenKind::LocalRotate, transform, euler, duration);
    pool_->At(t.Index()).rotateMode = mode;
    return t;
}

// The punch travels in the record's `to` field as degrees of swing.
Tween TweenScheduler::PunchRotation(Transform& transform, Vector3 punch, float duration,
                                    int vibrato, float elasticity) {
    Tween t = MakeTransformTween(TweenKind::PunchRotation, transform, punch, duration);
    TweenRecord& r = pool_->At(t.Index());
    // A vibrato of 0 would make the wave flat, so at least one swing is kept. An elasticity of 2
    // is cut to 1, so the back swing is never scaled beyond the forward one.
    r.vibrato = std::max(vibrato, 1);
    r.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return t;
}

// Both the component and its object are recorded, so the tween ends with either and can be killed
// through either. onTransform stays false, so killing the transform's tweens leaves a colour fade
// running.
Tween TweenScheduler::ColorTo(Component& target, std::function<Color()> get,
                              std::function<void(Color)> set, Color end, float duration) {
    Tween t = Make(TweenKind::Color, duration);
    TweenRecord& r = pool_->At(t.Index());
    r.target.component = Ref<Component>(&target);
    r.target.object = Ref<GameObject>(&target.GetGameObject());
    r.target.hasComponent = true;
    r.target.hasObject = true;
    r.getColor = std::move(get);
    r.setColor = std::move(set);
    r.colorTo = end;
    return t;
}

// No target is set, so the record counts as alive until it ends or is killed. Whatever onValue
// captures must last that long, unless the handle is linked to an object with SetTarget.
Tween TweenScheduler::Float(float from, float to, float duration,
                            std::function<void(float)> onValue) {
    Tween t = Make(TweenKind::Float, duration);
    TweenRecord& r = pool_->At(t.Index());
    // A float fits in a double without loss, so narrowing it again in Apply gives back the exact
    // end values.
    r.numberFrom = from;
    r.numberTo = to;
    r.setFloat = std::move(onValue);
    return t;
}

Tween TweenScheduler::Double(double from, double to, float duration,
                             std::function<void(double)> onValue) {
    Tween t = Make(TweenKind::Double, duration);
    TweenRecord& r = pool_->At(t.Index());
    r.numberFrom = from;
    r.numberTo = to;
    r.setDouble = std::move(onValue);
    return t;
}

// An Interval writes no value; the callback is simply its onComplete, so killing the call without
// completing it means the callback does not run.
Tween TweenScheduler::DelayedCall(float seconds, std::function<void()> callback,
                                  bool ignoreTimeScale) {
    Tween t = Make(TweenKind::Interval, seconds);
    TweenRecord& r = pool_->At(t.Index());
    r.onComplete = std::move(callback);
    r.ignoreTimeScale = ignoreTimeScale;
    r.ease = Ease::Linear;
    return t;
}

Sequence TweenScheduler::CreateSequence() {
    // The zero is only a placeholder, as a sequence's length comes from sequenceDuration.
    Tween t = Make(TweenKind::Sequence, 0.0f);
    return Sequence(pool_, t.Index(), t.generation_);
}

// IsOn also checks the linked object, so tweens tied to this object through SetTarget are killed
// even if they animate something else.
int TweenScheduler::KillTweensOf(const GameObject& object) {
    return pool_->KillMatching(
        [&object](const TweenTarget& target) { return target.IsOn(&object); });
}

// Matches by owner plus the onTransform flag. Links are not looked at, so a tween merely linked to
// the object keeps playing.
int TweenScheduler::KillTweensOf(const Transform& transform) {
    const GameObject* owner = &transform.Owner();
    return pool_->KillMatching([owner](const TweenTarget& target) {
        return target.onTransform && target.object.Get() == owner;
    });
}

int TweenScheduler::KillTweensOf(const Component& component) {
    return pool_->KillMatching(
        [&component](const TweenTarget& target) { return target.IsOn(&component); });
}

void TweenScheduler::KillAll() {
    pool_->KillAll();
}

std::size_t TweenScheduler::ActiveCount() const {
    return pool_->ActiveCount();
}

// Looks the service up before creating it, so repeated calls share one scheduler per runtime. The
// runtime appears twice: as the owner of the service and as the constructor's argument.
TweenScheduler& Tweens(Runtime& runtime) {
    if (TweenScheduler* existing = runtime.GetService<TweenScheduler>()) {
        return *existing;
    }
    return runtime.EmplaceService<TweenScheduler>(runtime);
}

TweenScheduler& Tweens(const Component& component) {
    return Tweens(component.GetRuntime());
}

}  // namespace engine
