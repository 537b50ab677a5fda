// Component — behaviour attached to a GameObject, called by the runtime's frame loop.
//
// Lifecycle, in the order the runtime calls it:
//   Awake        once, when the object is first active in the hierarchy (even if disabled)
//   OnEnable     each time the component becomes enabled on an active object
//   Start        once, at the start phase of the frame after it was first enabled
//   Update       every frame while enabled and active (per-frame phase)
//   LateUpdate   every frame, after routines and tweens (late phase)
//   OnDisable    when disabled, deactivated or destroyed while enabled
//   OnDestroy    once, when destroyed (deferred to the end of the frame), if Awake ran
// Application events (pause, focus, quit) reach enabled components of active objects.
// A component that does not override Update or LateUpdate costs nothing per frame.
// Deactivating the object stops the component's routines; disabling it alone does not.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/ComponentType.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
class CloneMap;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    /// Copying (for instantiation) carries the enabled flag only; the copy is unattached.
    Component(const Component& other)
        : std::enable_shared_from_this<Component>(),
          enabled_(other.enabled_),
          cloner_(other.cloner_),
          type_(other.type_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;
    Runtime& GetRuntime() const;
    template <class T>
    T* GetComponent() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool Started() const { return started_; }
    /// The stamp of this component's class (set when it is added to an object).
    const ComponentType* Type() const { return type_; }

    /// Starts a routine on this component: it runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { wantsUpdate_ = false; }
    virtual void LateUpdate() { wantsLateUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    /// After instantiation: point references into the original tree at the copy instead.
    virtual void RemapReferences(const CloneMap& /*map*/) {}

private:
    friend class GameObject;
    friend class Runtime;
    using Cloner = std::shared_ptr<Component> (*)(const Component&);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledInRuntime_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    std::int32_t updateSlot_ = -1;
    std::int32_t lateUpdateSlot_ = -1;
    Cloner cloner_ = nullptr;
    const ComponentType* type_ = nullptr;
};

/// `component` as a `T`, or nullptr: the answer of dynamic_cast, from the class stamp.
template <class T>
T* ComponentCast(Component* component) {
    static_assert(std::is_base_of_v<Component, std::remove_cv_t<T>>, "T is a component class");
    if (component == nullptr) {
        return nullptr;
    }
    if constexpr (requires { static_cast<T*>(component); }) {
        if (const ComponentType* type = component->Type()) {
            return type->Is<T>(*component) ? static_cast<T*>(component) : nullptr;
        }
    }
    return dynamic_cast<T*>(component);  // a virtual or ambiguous base, or an unstamped component
}

}  // namespace engine

#include "engine/core/GameObject.h"
