/*
 * Carries out each handle call by looking up the record behind the handle and reading or changing
 * it there. Resolve gives that record to the calls that are allowed at any time, while
 * ResolveUnstarted serves the settings that must be fixed before play begins. A tween inside a
 * sequence has no pause or life of its own, so the state queries ask its root, and Kill, Pause and
 * Play refuse it.
 */
#include "engine/tween/Tween.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenPool.h"

namespace engine {
namespace {

void Warn(const char* operation, const char* why) {
    Log::Warning(std::string("Tween: ") + operation + " ignored: " + why);
}

}  // namespace

Tween::Access Tween::Resolve() const {
    Access a;
    // The lock keeps the pool alive for as long as the caller holds the Access, even if the
    // scheduler goes away meanwhile.
    a.pool = pool_.lock();
    if (a.pool) {
        a.record = a.pool->Find(index_, generation_);
    }
    if (a.record == nullptr) {
        // Callers test only the record, so the pool is cleared with it and the two are null
        // together.
        a.pool.reset();
    }
    return a;
}

Tween::Access Tween::ResolveUnstarted(const char* operation) const {
    Access a = Resolve();
    // A dead handle is dropped silently; only misuse of a live one earns a warning.
    if (a.record == nullptr || !a.pool->RootAlive(index_)) {
        return {};
    }
    if (a.record->parent != detail::kNoRecord) {
        Warn(operation, "the tween is already in a sequence");
        return {};
    }
    if (a.record->started) {
        Warn(operation, "the tween has already started");
        return {};
    }
    return a;
}

bool Tween::IsActive() const {
    Access a = Resolve();
    // Killing marks just the root, so a nested tween's own state can still read Alive after its
    // sequence has died.
    return a.record != nullptr && a.record->state == detail::RecordState::Alive &&
           a.pool->RootAlive(index_);
}

bool Tween::IsPlaying() const {
    Access a = Resolve();
    return a.record != nullptr && a.pool->RootAlive(index_) &&
           !a.pool->At(a.pool->RootOf(index_)).paused;
}

void Tween::Kill(bool complete) {
    Access a = Resolve();
    if (a.record == nullptr) {
        return;
    }
    if (a.record->parent != detail::kNoRecord) {
        Warn("Kill", "a tween in a sequence is killed with its sequence");
        return;
    }
    a.pool->Kill(index_, complete);
}

Tween& Tween::Pause() {
    Access a = Resolve();
    if (a.record != nullptr) {
        if (a.record->parent != detail::kNoRecord) {
            Warn("Pause", "a tween in a sequence is paused with its sequence");
        } else {
            // The step skips a paused tween before adding time, so its delay stops counting too.
            a.record->paused = true;
        }
    }
    return *this;
}

Tween& Tween::Play() {
    Access a = Resolve();
    if (a.record != nullptr) {
        if (a.record->parent != detail::kNoRecord) {
            Warn("Play", "a tween in a sequence plays with its sequence");
        } else {
            a.record->paused = false;
        }
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (Access a = Resolve(); a.record != nullptr) {
        a.record->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Allowed while an earlier delay is still running, since started is set only when the first
    // pass begins.
    if (Access a = ResolveUnstarted("SetDelay"); a.record != nullptr) {
        a.record->delay = seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (Access a = ResolveUnstarted("SetLoops"); a.record != nullptr) {
        // Any negative count means endless and 0 means one pass: -5 is stored as -1.
        a.record->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        a.record->loopType = type;
    }
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (Access a = Resolve(); a.record != nullptr) {
        a.record->ignoreTimeScale = ignore;
    }
    return *this;
}

Tween& Tween::SetTarget(GameObject* object) {
    if (Access a = Resolve(); a.record != nullptr) {
        detail::TweenTarget& t = a.record->target;
        t.linkObject = Ref<GameObject>(object);
        // Kept beside the reference, so having had a link stays known once the object is gone.
        t.hasLinkObject = object != nullptr;
        t.linkComponent.Reset();
        t.hasLinkComponent = false;
    }
    return *this;
}

Tween& Tween::SetTarget(Component* component) {
    if (Access a = Resolve(); a.record != nullptr) {
        detail::TweenTarget& t = a.record->target;
        t.linkComponent = Ref<Component>(component);
        t.hasLinkComponent = component != nullptr;
        // The component's object is linked with it, replacing any object linked before.
        t.linkObject = component ? Ref<GameObject>(&component->GetGameObject()) : nullptr;
        t.hasLinkObject = component != nullptr;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Access a = Resolve(); a.record != nullptr) {
        a.record->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (Access a = Resolve(); a.record != nullptr) {
        a.record->onStepComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (Access a = Resolve(); a.record != nullptr) {
        a.record->onUpdate = std::move(callback);
    }
    return *this;
}

float Tween::Duration() const {
    Access a = Resolve();
    return a.record != nullptr ? static_cast<float>(a.record->PassDuration()) : 0.0f;
}

}  // namespace engine
