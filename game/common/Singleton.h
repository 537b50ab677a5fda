// Singleton — the base of a component the game keeps exactly one of (the game manager, the audio
// player, the vibrator, the popup root), reachable through the static `Instance`.
//
// At creation (Awake) the first live component of the concrete type T registers itself. A later
// copy — typically the one in a reloaded scene — deactivates and destroys its own object, and
// nothing of it runs: not `OnAwake`, not its siblings' hooks. The instance is a weak handle: it
// reads as absent once its object is gone, and the next one to be created registers.
//
// How long the instance lives is the type's choice (`Lifetime`):
//   InstanceLifetime::Run    when its object is a root it is marked to survive scene loads, so
//                            the audio player placed at the root keeps playing across the reload
//                            that follows each level (and the reloaded scene's copy removes
//                            itself);
//   InstanceLifetime::Scene  it goes with its scene, and the reloaded scene's instance registers
//                            (the game manager).
//
// Concrete types implement `OnAwake` (instead of Awake) and `OnRelease` (instead of OnDestroy);
// both run only for the registered instance. The registration is static, like the game's other
// single instances; only a live instance of the same runtime makes a newcomer a duplicate, so a
// second runtime in the same process (a test's restarted game) registers its own and `Instance()`
// then answers with the newest.
//
// Frame phase: Awake of the component. Never: marks a child object (that would carry its whole
// root, a canvas for example, into the next scene), or keeps a destroyed instance registered.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace game {

enum class InstanceLifetime {
    Run,    ///< a root instance survives scene loads
    Scene,  ///< the instance goes with its scene
};

template <class T, InstanceLifetime Lifetime = InstanceLifetime::Run>
class Singleton : public engine::Component {
public:
    /// The registered live instance, or nullptr.
    static T* Instance() { return instance_.Get(); }
    /// The registered instance; when there is none, the first active T in `runtime`'s scenes
    /// is registered (and, living for the run, marked to survive scene loads when its object is
    /// a root).
    static T* Instance(engine::Runtime& runtime) {
        T* registered = Instance();
        if (registered != nullptr && &registered->GetRuntime() == &runtime) {
            return registered;
        }
        T* found = runtime.FindComponent<T>();
        if (found != nullptr && !found->duplicate_) {
            Register(*found);
        }
        return found;
    }

    /// True for a later copy that removed itself at creation.
    bool IsDuplicate() const { return duplicate_; }

    void Awake() final {
        T* registered = Instance();
        if (registered == nullptr || &registered->GetRuntime() != &GetRuntime()) {
            Register(static_cast<T&>(*this));
        } else if (registered != this) {
            duplicate_ = true;
            engine::GameObject& object = GetGameObject();
            object.SetActive(false);
            GetRuntime().Destroy(&object);
            return;
        }
        OnAwake();
    }

    void OnDestroy() final {
        if (duplicate_) {
            return;
        }
        if (Instance() == this) {
            instance_.Reset();
        }
        OnRelease();
    }

protected:
    Singleton() = default;
    Singleton(const Singleton& other) : engine::Component(other) {}

    /// Set-up of the concrete type, run at creation for the instance that stays registered.
    virtual void OnAwake() {}
    /// Tear-down of the registered instance, run when it is destroyed.
    virtual void OnRelease() {}

private:
    static void Register(T& instance) {
        instance_ = engine::Ref<T>(&instance);
        engine::GameObject& object = instance.GetGameObject();
        if (Lifetime == InstanceLifetime::Run && object.Parent() == nullptr) {
            instance.GetRuntime().DontDestroyOnLoad(&object);
        }
    }

    static inline engine::Ref<T> instance_;
    bool duplicate_ = false;
};

}  // namespace game
