// Runtime — objects, lifecycle and the frame loop. Routines are in RuntimeRoutines.cpp.
//
// [SECTION] construction and services
// [SECTION] frame loop
// [SECTION] objects and lifecycle
// [SECTION] destruction
// [SECTION] scenes
// [SECTION] lookup and application events
#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"

namespace engine {

// [SECTION] construction and services ------------------------------------------------------

Runtime::Runtime(std::uint64_t randomSeed)
    : random_(randomSeed),
      calendar_(std::make_unique<SystemCalendar>()),
      activeScene_(std::make_unique<Scene>("", true)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", true)) {}

// Teardown reuses DestroyNow, so components get the same OnDisable and OnDestroy calls as in play.
// The raised `building_` is not lowered again: a component that a hook adds during teardown gets
// no Awake or OnEnable.
Runtime::~Runtime() {
    // Scene objects go first (their OnDestroy may still use services), then the services.
    ++building_;
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        // A copy, because DestroyNow erases each root from `scene->roots_` while the loop runs.
        auto roots = scene->roots_;
        for (auto& root : roots) {
            DestroyNow(*root);
        }
    }
    // RoutineRecord has no destructor that frees a coroutine, so frames still held are destroyed
    // by hand before the records go.
    for (auto& r : routines_) {
        if (!r.dead && r.handle) {
            r.handle.destroy();
        }
    }
    routines_.clear();
    // These lists hold raw pointers into the services, so they are emptied before the first
    // service is destroyed.
    systems_.clear();
    for (auto& list : phaseSystems_) {
        list.clear();
    }
    // The last installed goes first, as members of a class do. By position: a destructor that
    // installs a service appends to the order.
    for (std::size_t k = serviceOrder_.size(); k-- > 0;) {
        // The holder leaves its slot first. While the destructor runs, GetService for this class
        // gives null, and an install that resizes `services_` cannot disturb the object being
        // destroyed.
        std::shared_ptr<void> holder = std::move(services_[serviceOrder_[k]].holder);
        holder.reset();
    }
    // Frees what a service destructor may have installed during the loop; such entries lie past
    // the positions still to be visited.
    services_.clear();
}

// The counter is shared by all runtimes of the process. Relaxed order is enough because only the
// uniqueness of the number matters. A number lost in the race in ServiceIndex is not reused and
// merely leaves an empty slot.
std::size_t Runtime::NextServiceIndex() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Puts a service in the slot of its class and, if it is a FrameSystem, in the lists of its phases.
// With one slot present and index 3, the table grows to four and slots 1 and 2 stay empty, which
// GetService reads as null.
void Runtime::InstallService(std::size_t index, std::shared_ptr<void> holder, FrameSystem* system) {
    if (services_.size() <= index) {
        services_.resize(index + 1);
    }
    ServiceSlot& slot = services_[index];
    // The old system's raw pointers must leave every list before its owner is released below.
    if (slot.system != nullptr) {
        std::erase(systems_, slot.system);
        for (auto& list : phaseSystems_) {
            std::erase(list, slot.system);
        }
    }
    // Only an empty slot adds to the order, so a replacement keeps the position of the service it
    // replaces when the runtime is torn down.
    if (slot.holder == nullptr) {
        serviceOrder_.push_back(index);
    }
    // The replaced service is destroyed after the slot holds its successor: its destructor
    // may ask for services, even install one.
    std::shared_ptr<void> replaced = std::exchange(slot.holder, std::move(holder));
    slot.system = system;
    if (system != nullptr) {
        systems_.push_back(system);
        // The mask is turned into list entries here and not read again. Update is phase 3 and
        // Render phase 7, so a mask of 8 + 128 = 136 enters lists 3 and 7; the default ~0u enters
        // every list.
        const std::uint32_t phases = system->Phases();
        for (std::size_t p = 0; p < kFramePhaseCount; ++p) {
            if ((phases & PhaseBit(static_cast<FramePhase>(p))) != 0) {
                phaseSystems_[p].push_back(system);
            }
        }
    }
    // Nothing may use `slot` after this: the destructor can install a service, and growing
    // `services_` would leave the reference dangling.
    replaced.reset();
}

// Null brings back the system calendar, which keeps `calendar_` non-null for GetCalendar to
// dereference.
void Runtime::SetCalendar(std::unique_ptr<Calendar> calendar) {
    calendar_ = calendar ? std::move(calendar) : std::make_unique<SystemCalendar>();
}

// Also records the phase, even when no system listens. CurrentPhase therefore keeps this value
// through the runtime's own work that follows, such as RunUpdates after the Update notification.
void Runtime::NotifySystems(FramePhase phase) {
    phase_ = phase;
    // Systems installed during the phase wait for the next one; removed ones shorten the list.
    const std::vector<FrameSystem*>& list = phaseSystems_[static_cast<std::size_t>(phase)];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        list[i]->OnPhase(phase);
    }
}

// [SECTION] frame loop -----------------------------------------------------------------------

void Runtime::Tick(double realSeconds) {
    // From here Destroy and LoadScene queue their work instead of doing it at once. The flag stays
    // up through the scene load at the end, so a Destroy called from the new scene's Awake waits
    // for the next frame's Cleanup.
    inFrame_ = true;
    NotifySystems(FramePhase::Input);
    // Systems in the Input phase run before this and still read the clock of the previous frame.
    clock_.Advance(realSeconds);
    NotifySystems(FramePhase::Time);
    NotifySystems(FramePhase::Start);
    RunStarts();
    NotifySystems(FramePhase::Update);
    RunUpdates();
    NotifySystems(FramePhase::Routines);
    // The flag selects the pass: false for ordinary waits, true in the second call below for
    // routines that wait for the end of the frame.
    StepRoutines(false);
    NotifySystems(FramePhase::Tweens);
    NotifySystems(FramePhase::LateUpdate);
    RunLateUpdates();
    NotifySystems(FramePhase::Render);
    NotifySystems(FramePhase::EndOfFrame);
    StepRoutines(true);
    NotifySystems(FramePhase::Cleanup);
    RunCleanup();
    AdvanceAsyncLoads();
    if (!pendingSceneLoad_.empty()) {
        // The name is taken out and the member cleared before loading, so a LoadScene called while
        // the new scene starts up is kept as a fresh request for the next frame. The clear is
        // needed because a moved-from string has no guaranteed content.
        std::string name = std::move(pendingSceneLoad_);
        pendingSceneLoad_.clear();
        ApplySceneLoad(name);
    }
    inFrame_ = false;
}

void Runtime::RunFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        Tick(frameSeconds);
    }
}

// Calls Start once per component and then enters it in the update lists. This runs before
// RunUpdates, so the first Update comes in the same frame as Start.
void Runtime::RunStarts() {
    // Two lists take turns, so both keep their capacity: components enabled by a Start queue
    // up in the other one for the next frame.
    std::vector<std::weak_ptr<Component>>& queue = startRunning_;
    queue.clear();
    queue.swap(startQueue_);
    for (auto& weak : queue) {
        auto c = weak.lock();
        if (!c) {
            continue;
        }
        // Cleared before the checks, so a component that was disabled while it waited can be
        // queued again by its next EnableComponent.
        c->startQueued_ = false;
        if (c->destroyed_ || !c->enabledInRuntime_ || c->started_) {
            continue;
        }
        // Set before the call: if Start disables and re-enables its own component, EnableComponent
        // registers it directly instead of queueing a second Start.
        c->started_ = true;
        c->Start();
        // Start may have disabled or destroyed the component, which must then stay out of the
        // update lists.
        if (c->enabledInRuntime_ && !c->destroyed_) {
            RegisterUpdates(*c);
        }
    }
    queue.clear();
}

void Runtime::RunUpdates() {
    // Components registered during the loop land past `n` and get their first call next frame.
    // Removal only nulls a slot, so the indexes below `n` stay valid throughout.
    const std::size_t n = updateList_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c == nullptr) {
            continue;
        }
        c->Update();
        // `wantsUpdate_` can be false after the call, and the component then drops out. The slot
        // is compared as well, since Update may have unregistered the component and it may now sit
        // in a later slot.
        if (!c->wantsUpdate_ && updateList_[i] == c) {
            UnregisterUpdates(*c, true, false);
        }
    }
    // Compaction moves entries, so it waits until no loop is indexing the list.
    if (updateListDirty_) {
        CompactList(updateList_, false);
    }
}

void Runtime::RunLateUpdates() {
    const std::size_t n = lateUpdateList_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = lateUpdateList_[i];
        if (c == nullptr) {
            continue;
        }
        c->LateUpdate();
        if (!c->wantsLateUpdate_ && lateUpdateList_[i] == c) {
            // Only the late list: a component may override Update alone.
            UnregisterUpdates(*c, false, true);
        }
    }
    if (lateListDirty_) {
        CompactList(lateUpdateList_, true);
    }
}

// Closes the gaps in place, keeping the call order, and writes each component's new slot back. [A,
// null, B, null, C] becomes [A, B, C] with slots 0, 1 and 2. `out` cannot overtake the read
// position, so no unread entry is overwritten.
void Runtime::CompactList(std::vector<Component*>& list, bool late) {
    std::size_t out = 0;
    for (Component* c : list) {
        if (c != nullptr) {
            (late ? c->lateUpdateSlot_ : c->updateSlot_) = static_cast<std::int32_t>(out);
            list[out++] = c;
        }
    }
    list.resize(out);
    (late ? lateListDirty_ : updateListDirty_) = false;
}

// A negative slot means "not in the list". That makes repeated calls harmless and lets
// UnregisterUpdates find the entry without a search.
void Runtime::RegisterUpdates(Component& c) {
    if (c.wantsUpdate_ && c.updateSlot_ < 0) {
        c.updateSlot_ = static_cast<std::int32_t>(updateList_.size());
        updateList_.push_back(&c);
    }
    if (c.wantsLateUpdate_ && c.lateUpdateSlot_ < 0) {
        c.lateUpdateSlot_ = static_cast<std::int32_t>(lateUpdateList_.size());
        lateUpdateList_.push_back(&c);
    }
}

// Nulls the entry instead of erasing it, because this may be called from inside the loop that
// walks the list. The dirty flag leaves the gap for CompactList at the end of that list's next
// run.
void Runtime::UnregisterUpdates(Component& c, bool update, bool late) {
    if (update && c.updateSlot_ >= 0) {
        updateList_[static_cast<std::size_t>(c.updateSlot_)] = nullptr;
        c.updateSlot_ = -1;
        updateListDirty_ = true;
    }
    if (late && c.lateUpdateSlot_ >= 0) {
        lateUpdateList_[static_cast<std::size_t>(c.lateUpdateSlot_)] = nullptr;
        c.lateUpdateSlot_ = -1;
        lateListDirty_ = true;
    }
}

// [SECTION] objects and lifecycle ---------------------------------------------------------------

void Runtime::AttachToScene(std::shared_ptr<GameObject> object, GameObject* parent, Scene& scene) {
    // Taken before `object` is moved away; the reference stays good because the parent's or the
    // scene's list then owns the object. With a parent, callers pass the parent's own scene, as
    // only roots are recorded in a scene.
    GameObject& o = *object;
    StructureChanged();
    o.parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(object));
    } else {
        scene.roots_.push_back(std::move(object));
    }
    // The subtree now belongs to this scene.
    std::function<void(GameObject&)> setScene = [&](GameObject& node) {
        node.scene_ = &scene;
        for (auto& child : node.children_) {
            setScene(*child);
        }
    };
    setScene(o);
}

GameObject* Runtime::MakeObject(std::string name, GameObject* parent, Scene& scene) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    // The parent's scene wins over the argument, so a child and its parent share one scene. The
    // list in the tree owns the object and the returned pointer does not.
    AttachToScene(std::move(object), parent, parent ? *parent->scene_ : scene);
    raw->activeInHierarchy_ =
        raw->activeSelf_ && (parent ? parent->activeInHierarchy_ : raw->scene_->live_);
    return raw;
}

GameObject* Runtime::CreateObject(std::string name, GameObject* parent) {
    return MakeObject(std::move(name), parent, *activeScene_);
}

// The template store applies only without a parent; otherwise the object joins whatever scene the
// parent is in.
GameObject* Runtime::CreateTemplate(std::string name, GameObject* parent) {
    return MakeObject(std::move(name), parent, activeScene_->Templates());
}

// Runs Awake and OnEnable at once when the owner is active. Otherwise `awoken_` stays false, and
// ActivateHierarchy or RefreshActive makes up for it later.
void Runtime::OnComponentAttached(Component& c) {
    if (building_ > 0 || !c.owner_->activeInHierarchy_) {
        return;
    }
    c.awoken_ = true;
    c.Awake();
    // Everything is checked again because Awake may have disabled the component, deactivated its
    // owner or destroyed either.
    if (c.enabled_ && c.owner_ != nullptr && c.owner_->activeInHierarchy_ && !c.destroyed_) {
        EnableComponent(c);
    }
}

void Runtime::EnableComponent(Component& c) {
    if (c.enabledInRuntime_ || c.destroyed_) {
        return;
    }
    // Set ahead of OnEnable, so a nested call for the same component returns early and the hook
    // does not run twice.
    c.enabledInRuntime_ = true;
    c.OnEnable();
    if (!c.enabledInRuntime_) {
        return;  // OnEnable disabled it again
    }
    if (c.started_) {
        RegisterUpdates(c);
    } else if (!c.startQueued_) {
        // Guards against a double entry when a component is switched off and on before its Start
        // has run.
        c.startQueued_ = true;
        startQueue_.push_back(c.weak_from_this());
    }
}

// The flag and the update lists are settled before OnDisable, so the hook sees the component as
// already off. An entry in the start queue is left there; RunStarts skips it while the component
// is disabled.
void Runtime::DisableComponent(Component& c) {
    if (!c.enabledInRuntime_) {
        return;
    }
    c.enabledInRuntime_ = false;
    UnregisterUpdates(c);
    c.OnDisable();
}

// Runs the hooks held back during a build or copy, parents before children. It relies on
// `activeInHierarchy_` being set already, and an inactive object ends the walk, leaving its
// subtree without Awake.
void Runtime::ActivateHierarchy(GameObject& o) {
    if (!o.activeInHierarchy_) {
        return;
    }
    auto keep = o.shared_from_this();  // a hook may destroy the object at once
    // Hooks may add or remove components and children: walk over snapshots.
    auto components = o.components_;
    for (auto& c : components) {
        // An earlier hook may have destroyed or moved this snapshot entry, or switched the object
        // off.
        if (c->destroyed_ || c->owner_ != &o || !o.activeInHierarchy_) {
            continue;
        }
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && o.activeInHierarchy_) {
            EnableComponent(*c);
        }
    }
    auto children = o.children_;
    for (auto& child : children) {
        if (child->parent_ == &o) {
            ActivateHierarchy(*child);
        }
    }
}

// Updates flags and collects changes without running a hook. A node is settled before its
// children, which read its new flag. Switching off P, with child A on and child B off by itself,
// lists P and A; B was inactive already and is not listed.
void Runtime::RecomputeActive(GameObject& node, std::vector<GameObject*>& activated,
                              std::vector<GameObject*>& deactivated) {
    const bool parentActive = node.parent_ ? node.parent_->activeInHierarchy_ : node.scene_->live_;
    // An object waiting for destruction counts as inactive, so it cannot be switched on again.
    const bool now = node.activeSelf_ && parentActive && !node.destroyRequested_;
    if (now != node.activeInHierarchy_) {
        node.activeInHierarchy_ = now;
        (now ? activated : deactivated).push_back(&node);
    }
    for (auto& child : node.children_) {
        RecomputeActive(*child, activated, deactivated);
    }
}

void Runtime::RefreshActive(GameObject& o) {
    // Recompute the hierarchy flag of the subtree, then run the hooks of what changed. Hooks may
    // change activation again, so each nesting level has its own scratch lists; they keep their
    // capacity, and switching objects on and off in steady play does not allocate.
    const std::size_t depth = activationDepth_;
    // Depth grows by one per nested call, so adding a single entry is enough.
    if (activationScratch_.size() <= depth) {
        activationScratch_.push_back(std::make_unique<ActivationScratch>());
    }
    // The lists sit behind a unique_ptr, so this reference survives when a nested call grows the
    // outer vector.
    ActivationScratch& scratch = *activationScratch_[depth];
    // Lowers the depth on every way out, the early return and an exception included.
    struct DepthGuard {
        std::size_t& depth;
        ~DepthGuard() { --depth; }
    } guard{++activationDepth_};
    scratch.activated.clear();
    scratch.deactivated.clear();
    RecomputeActive(o, scratch.activated, scratch.deactivated);
    // During a build only the flags change; the hooks follow from ActivateHierarchy when the build
    // is complete.
    if (building_ > 0) {
        return;
    }
    for (GameObject* node : scratch.deactivated) {
        scratch.components.assign(node->components_.begin(), node->components_.end());
        for (auto& c : scratch.components) {
            DisableComponent(*c);
            // DisableComponent leaves routines alone, so they are stopped here, including those of
            // a component that was already disabled.
            StopRoutinesOf(*c);
        }
    }
    // Parents come before their children in `activated`; each node runs its own components.
    for (GameObject* node : scratch.activated) {
        auto keep = node->shared_from_this();
        scratch.components.assign(node->components_.begin(), node->components_.end());
        for (auto& c : scratch.components) {
            if (c->destroyed_ || !node->activeInHierarchy_) {
                continue;
            }
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && node->activeInHierarchy_) {
                EnableComponent(*c);
            }
        }
    }
    scratch.components.clear();  // hold no component past the call
}

// Copies the tree without running hooks, so the caller must hold `building_` up. Each original and
// its copy go into `map`, which Instantiate uses afterwards to redirect references.
GameObject* Runtime::CloneTree(const GameObject& original, GameObject* parent, Scene& scene,
                               CloneMap& map) {
    GameObject* copy = MakeObject(original.name_, parent, scene);
    copy->activeSelf_ = original.activeSelf_;
    // MakeObject worked this out before `activeSelf_` was copied, so it is computed again.
    // Children read it from their parent during the recursion.
    copy->activeInHierarchy_ =
        copy->activeSelf_ && (parent ? parent->activeInHierarchy_ : scene.live_);
    copy->transform_.localPosition_ = original.transform_.localPosition_;
    copy->transform_.localEuler_ = original.transform_.localEuler_;
    copy->transform_.localScale_ = original.transform_.localScale_;
    map.AddObject(&original, copy);
    for (const auto& c : original.components_) {
        if (c->destroyed_) {
            continue;
        }
        // A component without a cloner is logged and left out; the rest of the tree is still
        // copied.
        if (c->cloner_ == nullptr) {
            Log::Error("Instantiate: a component of '" + original.Path() + "' cannot be copied");
            continue;
        }
        std::shared_ptr<Component> cc = c->cloner_(*c);
        Component* raw = cc.get();
        raw->owner_ = copy;
        raw->type_ = c->type_;
        copy->components_.push_back(std::move(cc));
        StructureChanged();
        map.AddComponent(c.get(), raw);
    }
    for (const auto& child : original.children_) {
        CloneTree(*child, copy, scene, map);
    }
    return copy;
}

// Works in two passes, since a component on the first child may refer to the second child, which
// has no copy until the whole tree is cloned. Awake therefore sees references that are already
// remapped.
GameObject* Runtime::Instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    ++building_;
    GameObject* copy = CloneTree(original, parent, parent ? *parent->scene_ : *activeScene_, map);
    std::function<void(GameObject&)> remap = [&](GameObject& node) {
        for (auto& c : node.components_) {
            c->RemapReferences(map);
        }
        for (auto& child : node.children_) {
            remap(*child);
        }
    };
    remap(*copy);
    --building_;
    // Inside a scene builder the count is still above zero here, and the hooks wait for the
    // activation that ends the scene load.
    if (building_ == 0) {
        ActivateHierarchy(*copy);
    }
    return copy;
}

// [SECTION] destruction ---------------------------------------------------------------------------

void Runtime::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyRequested_) {
        return;
    }
    if (!inFrame_) {
        DestroyNow(*object);
        return;
    }
    // Marks the object so that a second request is ignored. It stays in its tree until Cleanup,
    // and the weak pointer copes with its being freed earlier along with a parent.
    object->destroyRequested_ = true;
    pendingObjectDestroy_.push_back(object->weak_from_this());
}

void Runtime::Destroy(Component* component) {
    if (component == nullptr || component->destroyed_) {
        return;
    }
    if (!inFrame_) {
        DestroyComponentNow(*component);
        return;
    }
    // Nothing is marked here, so two requests queue two entries; the second finds the component
    // gone or `destroyed_` set and does nothing.
    pendingComponentDestroy_.push_back(component->weak_from_this());
}

// The object is disabled first, then its children go completely, then its own OnDestroy runs. For
// P with child C the order is P.OnDisable, C.OnDisable, C.OnDestroy, P.OnDestroy.
void Runtime::CallDestroyHooks(GameObject& o) {
    auto components = o.components_;
    for (auto& c : components) {
        DisableComponent(*c);
        StopRoutinesOf(*c);
    }
    // From here a component added by a hook is not awakened, as OnComponentAttached tests this
    // flag.
    o.activeInHierarchy_ = false;
    auto children = o.children_;
    for (auto& child : children) {
        CallDestroyHooks(*child);
    }
    for (auto& c : components) {
        if (!c->destroyed_) {
            c->destroyed_ = true;
            // OnDestroy is the counterpart of Awake, so a component that was never awakened does
            // not get it.
            if (c->awoken_) {
                c->OnDestroy();
            }
        }
    }
}

// The list may hold the last owning pointer, so the caller must keep its own, as DestroyNow does.
void Runtime::DetachObject(GameObject& o) {
    auto& list = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
    std::erase_if(list, [&](const auto& p) { return p.get() == &o; });
    StructureChanged();
}

void Runtime::DestroyNow(GameObject& o) {
    auto keep = o.shared_from_this();
    o.destroyRequested_ = true;
    CallDestroyHooks(o);
    DetachObject(o);
}

void Runtime::DestroyComponentNow(Component& c) {
    if (c.destroyed_) {
        return;
    }
    auto keep = c.shared_from_this();
    DisableComponent(c);
    StopRoutinesOf(c);
    c.destroyed_ = true;
    if (c.awoken_) {
        c.OnDestroy();
    }
    if (GameObject* owner = c.owner_) {
        std::erase_if(owner->components_, [&](const auto& p) { return p.get() == &c; });
        StructureChanged();
    }
}

void Runtime::RunCleanup() {
    // OnDestroy may destroy more; a bounded number of passes keeps a runaway loop finite.
    for (int pass = 0; pass < 16; ++pass) {
        if (pendingComponentDestroy_.empty() && pendingObjectDestroy_.empty()) {
            break;
        }
        // The queue is emptied before it is worked through, so requests made by OnDestroy collect
        // for the next pass. Whatever is left after the last pass stays queued for the next
        // cleanup.
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& weak : components) {
            if (auto c = weak.lock()) {
                DestroyComponentNow(*c);
            }
        }
        auto objects = std::move(pendingObjectDestroy_);
        pendingObjectDestroy_.clear();
        for (auto& weak : objects) {
            if (auto o = weak.lock()) {
                DestroyNow(*o);
            }
        }
    }
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    while (object->parent_ != nullptr) {
        object = object->parent_;  // as engines do: the whole root survives
    }
    if (object->scene_ == persistentScene_.get()) {
        return;
    }
    auto& roots = object->scene_->roots_;
    auto it =
        std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == object; });
    if (it == roots.end()) {
        return;
    }
    // An owning copy, because erasing the list entry could otherwise free the object before it is
    // attached again.
    auto self = *it;
    roots.erase(it);
    StructureChanged();
    AttachToScene(std::move(self), nullptr, *persistentScene_);
}

// [SECTION] scenes --------------------------------------------------------------------------------

void Runtime::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Runtime::HasScene(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

const std::string& Runtime::ActiveSceneName() const {
    return activeScene_->name_;
}

void Runtime::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
        return;
    }
    if (inFrame_) {
        // A later LoadScene in the same frame overwrites the name, so the last valid request wins.
        pendingSceneLoad_ = std::string(name);
    } else {
        ApplySceneLoad(std::string(name));
    }
}

std::shared_ptr<SceneLoadOperation> Runtime::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = std::string(name);
    if (!HasScene(name)) {
        Log::Error("LoadSceneAsync: no scene named '" + op->sceneName + "'");
        // An unknown name returns an operation that is already finished, so a caller waiting for
        // `isDone` does not wait forever.
        op->isDone = true;
        op->progress = 1.0f;
        return op;
    }
    asyncLoads_.push_back(op);
    return op;
}

void Runtime::AdvanceAsyncLoads() {
    // A background load takes at least one full frame: "loading" for one frame, then it
    // waits for permission to activate and replaces the scene at the end of a frame.
    for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
        auto& op = **it;
        // An operation requested during frame 1 goes from 0 to 0.9 at the end of that frame and
        // can activate at the end of frame 2. A pending LoadScene goes first and holds it back.
        if (op.progress < 0.9f) {
            op.progress = 0.9f;
            ++it;
        } else if (op.allowSceneActivation && pendingSceneLoad_.empty()) {
            ApplySceneLoad(op.sceneName);
            op.progress = 1.0f;
            op.isDone = true;
            it = asyncLoads_.erase(it);
        } else {
            ++it;
        }
    }
}

void Runtime::ApplySceneLoad(const std::string& name) {
    auto builder = builders_.find(name);
    if (builder == builders_.end()) {
        return;
    }
    // Goes by index because a handler may install a service and make the list grow.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->OnSceneUnloading();
    }
    auto roots = activeScene_->roots_;
    for (auto& root : roots) {
        DestroyNow(*root);
    }
    // Carries out the destruction that OnDestroy hooks requested, while the old scene is still in
    // place.
    RunCleanup();
    auto next = std::make_unique<Scene>(name, true);
    // The old scene (and its template store) is freed after the new one is in place, so
    // nothing of the new scene ever sees a dangling scene pointer.
    std::unique_ptr<Scene> old = std::move(activeScene_);
    activeScene_ = std::move(next);
    old.reset();
    StructureChanged();  // the old scene's templates are gone too

    // Hooks are held back while the builder runs, so every object of the scene exists before the
    // first Awake.
    ++building_;
    builder->second(*this, *activeScene_);
    --building_;
    // A copy, since hooks may add or remove roots. Components they attach to active objects run
    // their own hooks through OnComponentAttached.
    auto newRoots = activeScene_->roots_;
    for (auto& root : newRoots) {
        ActivateHierarchy(*root);
    }
}

// [SECTION] lookup and application events ---------------------------------------------------------

void Runtime::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    // The walk iterates the live child and root lists, so `visit` must not add, move or remove
    // objects. ForEachListener collects first and calls afterwards for this reason.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (auto& child : o.children_) {
            walk(*child);
        }
    };
    for (const Scene* scene : {persistentScene_.get(), activeScene_.get()}) {
        for (auto& root : scene->roots_) {
            walk(*root);
        }
    }
}

GameObject* Runtime::Find(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        // The walk cannot be stopped early, so the null test keeps the first match. Persistent
        // objects are visited first and win over equal names in the active scene.
        if (found == nullptr && o.activeInHierarchy_ && o.name_ == name) {
            found = &o;
        }
    });
    return found;
}

GameObject* Runtime::FindPath(std::string_view path) const {
    // "Canvas/Header/Money" splits at 6 into the root name "Canvas" and the rest "Header/Money".
    // Without a slash the whole path is the root name.
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (auto& root : scene->roots_) {
            if (root->name_ != head) {
                continue;
            }
            if (slash == std::string_view::npos) {
                return root.get();
            }
            // When this root lacks the rest of the path the search goes on, as another root may
            // bear the same name.
            if (GameObject* found = root->Find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

void Runtime::ForEachListener(const std::function<void(Component&)>& call) {
    std::vector<std::shared_ptr<Component>> listeners;
    ForEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy_) {
            return;
        }
        for (auto& c : o.components_) {
            if (c->enabledInRuntime_ && !c->destroyed_) {
                listeners.push_back(c);
            }
        }
    });
    for (auto& c : listeners) {
        // An earlier handler may have destroyed this listener. One that was merely disabled in the
        // meantime still gets the call.
        if (!c->destroyed_ && c->owner_ != nullptr) {
            call(*c);
        }
    }
}

void Runtime::SendApplicationPause(bool paused) {
    ForEachListener([&](Component& c) { c.OnApplicationPause(paused); });
    for (FrameSystem* system : std::vector<FrameSystem*>(systems_)) {
        system->OnApplicationPause(paused);
    }
}

void Runtime::SendApplicationFocus(bool focused) {
    ForEachListener([&](Component& c) { c.OnApplicationFocus(focused); });
}

void Runtime::SendApplicationQuit() {
    ForEachListener([&](Component& c) { c.OnApplicationQuit(); });
    for (FrameSystem* system : std::vector<FrameSystem*>(systems_)) {
        system->OnApplicationQuit();
    }
    // Set after the handlers, so QuitRequested does not yet report this quit while they run.
    quitRequested_ = true;
}

}  // namespace engine
