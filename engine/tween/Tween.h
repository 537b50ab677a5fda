// Tween — a handle to one running tween, delayed call or sequence of the TweenScheduler.
//
// A handle is a small value (copy it freely) that stays safe to use after its tween has
// completed or been killed, and after the scheduler itself is gone: it then answers
// IsActive() == false and every call does nothing. A default-constructed handle is empty.
//
// Settings (`Set...`, `On...`) return the handle so they chain:
//     Tweens(rt).Scale(t, 1.1f, 0.4f).SetEase(Ease::OutBack).OnComplete([] { ... });
// They take effect from the next frame the tween plays. A tween inside a sequence is
// played by its sequence: Kill, Pause and Play on it are ignored (with a warning); use the
// sequence's handle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Component;
class GameObject;

namespace detail {
class TweenPool;
struct TweenRecord;
}  // namespace detail

class Tween {
public:
    Tween() = default;

    /// True until the tween completes or is killed (also while paused or in its delay).
    bool IsActive() const;
    /// Active and not paused; true while its delay runs.
    bool IsPlaying() const;

    /// Stops the tween where it is. With `complete`, it first jumps to its end value (for an
    /// endless loop: the end of the current forward pass), firing the callbacks it passes
    /// and OnComplete. Safe from inside any callback, including the tween's own.
    void Kill(bool complete = false);
    Tween& Pause();
    /// Resumes a paused tween.
    Tween& Play();

    Tween& SetEase(Ease ease);
    /// Seconds to wait before the first pass; in a sequence, a gap before the tween's slot.
    Tween& SetDelay(float seconds);
    /// `count` passes (1 plays once); -1 loops until killed. Restart jumps back to the start
    /// value before each pass, Yoyo plays every second pass backwards. An endless loop inside
    /// a sequence plays once.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Plays on unscaled time: runs at time scale 0 and is not capped after a long frame.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    /// Links the tween to an object or component (replacing an earlier link; nullptr
    /// unlinks): KillTweensOf finds it there as well as on what it animates, and the tween
    /// stops silently once either is destroyed. Link every tween whose callbacks touch a
    /// scene object, or it outlives that object (tweens survive scene loads).
    Tween& SetTarget(GameObject* object);
    Tween& SetTarget(Component* component);

    /// Once, after the last pass has ended (not when killed without completing).
    Tween& OnComplete(std::function<void()> callback);
    /// After each pass ends, the last one included.
    Tween& OnStepComplete(std::function<void()> callback);
    /// After each frame's value has been applied.
    Tween& OnUpdate(std::function<void()> callback);

    /// Seconds of one pass (for a sequence, of its whole timeline); 0 for an inactive handle.
    float Duration() const;

protected:
    Tween(std::weak_ptr<detail::TweenPool> pool, std::uint32_t index, std::uint32_t generation)
        : pool_(std::move(pool)), index_(index), generation_(generation) {}

    /// The record and its pool, both null when the handle has gone quiet.
    struct Access {
        std::shared_ptr<detail::TweenPool> pool;
        detail::TweenRecord* record = nullptr;
    };
    Access Resolve() const;
    /// The record if it is a live top-level one that has not started yet.
    Access ResolveUnstarted(const char* operation) const;
    std::uint32_t Index() const { return index_; }

private:
    friend class TweenScheduler;
    friend class Sequence;

    std::weak_ptr<detail::TweenPool> pool_;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
