// Runtime — owns one running game: scenes, objects, the frame loop, clocks, random source,
// routines and the engine services (tweens, preferences, input, rendering, audio, ...).
//
// One frame (`Tick`) runs these phases in order:
//   Input        platform events and touches (services)
//   Time         the clocks advance
//   Start        Start of components enabled since the last frame
//   Update       per-frame calls
//   Routines     routines waiting for the next frame, a time or a predicate
//   Tweens       tweens and delayed calls (services)
//   LateUpdate   late per-frame calls
//   Render       the render list is built and drawn (services)
//   EndOfFrame   routines waiting for the end of the frame
//   Cleanup      deferred destruction, then a requested scene load
// Pacing to the target frame rate is the caller's (the app's main loop).
//
// Structural changes requested during a phase are safe: destruction waits for Cleanup,
// new components start in the next frame's Start phase, lists are iterated over their
// length at the start of the phase. Everything runs on one thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Calendar.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

enum class FramePhase {
    Input,
    Time,
    Start,
    Update,
    Routines,
    Tweens,
    LateUpdate,
    Render,
    EndOfFrame,
    Cleanup
};

inline constexpr std::size_t kFramePhaseCount = static_cast<std::size_t>(FramePhase::Cleanup) + 1;

/// The bit of `phase` in a FrameSystem's `Phases()`.
constexpr std::uint32_t PhaseBit(FramePhase phase) {
    return 1u << static_cast<unsigned>(phase);
}

/// A service that wants to run in frame phases or hear about scene changes.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void OnPhase(FramePhase /*phase*/) {}
    /// The phases `OnPhase` is called in (PhaseBit values); asked once, when the system is
    /// installed as a service. Default: every phase.
    virtual std::uint32_t Phases() const { return ~0u; }
    /// Called just before the objects of the active scene are destroyed for a scene load.
    virtual void OnSceneUnloading() {}
    /// The application's pause and quit events, after every component has had them, so a
    /// service sees what the game did in its own handlers (a last event, a save).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
};

/// State of a background scene load.
struct SceneLoadOperation {
    std::string sceneName;
    float progress = 0.0f;  ///< 0 to 0.9 while loading, 1 when done
    bool isDone = false;
    bool allowSceneActivation = true;
};

class Runtime {
public:
    using SceneBuilder = std::function<void(Runtime&, Scene&)>;

    explicit Runtime(std::uint64_t randomSeed = 0x5eed);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // ---- frame loop ------------------------------------------------------------------
    /// Runs one frame that lasted `realSeconds` of wall time.
    void Tick(double realSeconds);
    /// Runs `frames` frames of `frameSeconds` each.
    void RunFrames(int frames, double frameSeconds);
    bool InFrame() const { return inFrame_; }
    FramePhase CurrentPhase() const { return phase_; }

    FrameClock& Clock() { return clock_; }
    const FrameClock& Clock() const { return clock_; }
    Random& Rng() { return random_; }
    const Calendar& GetCalendar() const { return *calendar_; }
    /// Replaces the calendar (tests pass a ManualCalendar they keep a pointer to).
    void SetCalendar(std::unique_ptr<Calendar> calendar);

    // ---- objects -----------------------------------------------------------------------
    /// A new active object at the root of the active scene, or as the last child of `parent`.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    /// A new dormant template object in the active scene's template store.
    GameObject* CreateTemplate(std::string name, GameObject* parent = nullptr);
    /// Deep copy of `original` and its subtree with all components, under `parent`.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// Destruction at the end of the frame (at once when called outside a frame).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Moves a root object to the store of objects that survive scene loads.
    void DontDestroyOnLoad(GameObject* object);

    /// First object active in the hierarchy with this name, in any loaded scene.
    GameObject* Find(std::string_view name) const;
    /// Object by path from a root ("Canvas/Header/Money"), inactive ones included.
    GameObject* FindPath(std::string_view path) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;
    /// Calls `visit` for every object of the loaded scenes, depth first.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    /// Changes whenever an object is created, moved, reordered or removed, or a component is
    /// added or removed, so a cache of the object tree (a canvas's layout list) knows it must
    /// be rebuilt. Activation changes do not count.
    std::uint64_t StructureVersion() const { return structureVersion_; }

    // ---- scenes ------------------------------------------------------------------------
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    /// Loads at the end of the current frame (at once when called outside a frame).
    /// Unknown names are logged and ignored.
    void LoadScene(std::string_view name);
    /// Builds the scene over the following frames; it replaces the active one when done.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    const std::string& ActiveSceneName() const;
    /// A LoadScene of this frame is waiting for the end of the frame.
    bool SceneLoadPending() const { return !pendingSceneLoad_.empty(); }
    Scene& ActiveScene() { return *activeScene_; }
    Scene& PersistentScene() { return *persistentScene_; }

    // ---- application events --------------------------------------------------------------
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    bool QuitRequested() const { return quitRequested_; }
    /// Asks the app's main loop to end after this frame.
    void RequestQuit() { quitRequested_ = true; }

    // ---- services ------------------------------------------------------------------------
    template <class T>
    T& SetService(std::unique_ptr<T> service);
    template <class T, class... Args>
    T& EmplaceService(Args&&... args) {
        return SetService<T>(std::make_unique<T>(std::forward<Args>(args)...));
    }
    template <class T>
    T* GetService() const;

    // ---- routines (used by Component) ----------------------------------------------------
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    std::size_t RunningRoutineCount() const;
    /// Starts a nested routine for `parent`; true when it already finished.
    bool StartChildRoutine(Routine::promise_type& parent, Routine::Handle child);

private:
    friend class GameObject;
    friend class Component;
    struct ServiceSlot {
        std::shared_ptr<void> holder;
        FrameSystem* system = nullptr;
    };
    /// A small number per service class, the same in every runtime, given when the class is
    /// first installed anywhere: the index of its slot in `services_`. Until then a look-up
    /// reads "none" and needs no slot.
    static constexpr std::size_t kNoServiceIndex = static_cast<std::size_t>(-1);
    template <class T>
    struct ServiceIndexOf {
        static inline std::atomic<std::size_t> value{kNoServiceIndex};
    };
    template <class T>
    static std::size_t ServiceIndex() {
        std::size_t index = ServiceIndexOf<T>::value.load(std::memory_order_acquire);
        if (index == kNoServiceIndex) {
            const std::size_t fresh = NextServiceIndex();
            // Another thread may have given the class its number first; theirs stands.
            index = ServiceIndexOf<T>::value.compare_exchange_strong(index, fresh) ? fresh : index;
        }
        return index;
    }
    static std::size_t NextServiceIndex();
    void InstallService(std::size_t index, std::shared_ptr<void> holder, FrameSystem* system);
    struct RoutineRecord {
        Routine::Handle handle;
        Component* owner;
        RoutineId id;
        RoutineId parent;
        bool dead;
        bool stopRequested;
        bool running;
    };

    // lifecycle plumbing
    void StructureChanged() { ++structureVersion_; }
    void OnComponentAttached(Component& c);
    void ActivateHierarchy(GameObject& o);
    void RefreshActive(GameObject& o);
    static void RecomputeActive(GameObject& node, std::vector<GameObject*>& activated,
                                std::vector<GameObject*>& deactivated);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RegisterUpdates(Component& c);
    /// Takes `c` out of the per-frame list, the late list, or both.
    void UnregisterUpdates(Component& c, bool update = true, bool late = true);
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    void CallDestroyHooks(GameObject& o);
    void DetachObject(GameObject& o);
    GameObject* MakeObject(std::string name, GameObject* parent, Scene& scene);
    void AttachToScene(std::shared_ptr<GameObject> object, GameObject* parent, Scene& scene);
    GameObject* CloneTree(const GameObject& original, GameObject* parent, Scene& scene,
                          CloneMap& map);

    // frame phases
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void CompactList(std::vector<Component*>& list, bool late);
    void StepRoutines(bool endOfFrame);
    bool RoutineReady(const Routine::promise_type& p, bool endOfFrame) const;
    void ResumeRoutine(std::size_t index);
    void FinishRoutine(std::size_t index);
    void StopRoutineAt(std::size_t index);
    void CompactRoutines();
    void RunCleanup();
    void ApplySceneLoad(const std::string& name);
    void AdvanceAsyncLoads();
    void NotifySystems(FramePhase phase);
    void ForEachListener(const std::function<void(Component&)>& call);

    FrameClock clock_;
    Random random_;
    std::unique_ptr<Calendar> calendar_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::string pendingSceneLoad_;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;
    int building_ = 0;  // > 0: lifecycle hooks wait until the build or copy is complete
    struct ActivationScratch {
        std::vector<GameObject*> activated;
        std::vector<GameObject*> deactivated;
        std::vector<std::shared_ptr<Component>> components;
    };
    std::vector<std::unique_ptr<ActivationScratch>> activationScratch_;  // one per nesting level
    std::size_t activationDepth_ = 0;

    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    bool updateListDirty_ = false;
    bool lateListDirty_ = false;
    std::vector<std::weak_ptr<Component>> startQueue_;
    std::vector<std::weak_ptr<Component>> startRunning_;  // the queue being started this frame
    std::vector<std::weak_ptr<GameObject>> pendingObjectDestroy_;
    std::vector<std::weak_ptr<Component>> pendingComponentDestroy_;

    std::vector<RoutineRecord> routines_;
    RoutineId nextRoutineId_ = 0;
    bool routinesDirty_ = false;

    std::vector<ServiceSlot> services_;      // by service index; empty slots for other classes
    std::vector<std::size_t> serviceOrder_;  // indexes in the order they were first installed
    std::vector<FrameSystem*> systems_;
    std::array<std::vector<FrameSystem*>, kFramePhaseCount> phaseSystems_;  // by phase

    std::uint64_t structureVersion_ = 1;

    bool inFrame_ = false;
    bool quitRequested_ = false;
    FramePhase phase_ = FramePhase::Cleanup;
};

template <class T>
T& Runtime::SetService(std::unique_ptr<T> service) {
    T& ref = *service;
    FrameSystem* system = nullptr;
    if constexpr (std::is_base_of_v<FrameSystem, T>) {
        system = &ref;
    }
    InstallService(ServiceIndex<T>(), std::shared_ptr<void>(std::move(service)), system);
    return ref;
}

template <class T>
T* Runtime::GetService() const {
    const std::size_t index = ServiceIndexOf<T>::value.load(std::memory_order_acquire);
    return index < services_.size() ? static_cast<T*>(services_[index].holder.get()) : nullptr;
}

template <class T>
std::vector<T*> Runtime::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject([&](GameObject& o) {
        if (!includeInactive && !o.ActiveInHierarchy()) {
            return;
        }
        for (T* t : o.GetComponents<T>()) {
            out.push_back(t);
        }
    });
    return out;
}

template <class T>
T* Runtime::FindComponent(bool includeInactive) const {
    auto all = FindComponents<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
