// ComponentRegistry — internal: the enabled components of one kind in a runtime.
//
// Cameras, canvases and tap colliders add themselves when enabled and leave when disabled, so
// the main camera, the canvases to hit-test and the tap targets are found without walking the
// scene. Entries are weak handles: a component destroyed without its disable hook (runtime
// teardown) is skipped. The registry is a runtime service created on first use.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

template <class T>
class ComponentRegistry {
public:
    void Add(T* component) {
        Remove(component);
        entries_.emplace_back(component);
    }
    void Remove(const T* component) {
        std::erase_if(entries_, [component](const Ref<T>& r) {
            const T* live = r.Get();
            return live == nullptr || live == component;
        });
    }
    /// The first live entry, in enabling order, that `accept` takes; nothing is copied, so
    /// `accept` must not change the registry.
    template <class Accept>
    T* FindFirst(Accept&& accept) const {
        for (const Ref<T>& r : entries_) {
            if (T* t = r.Get(); t != nullptr && accept(*t)) {
                return t;
            }
        }
        return nullptr;
    }

    /// Live entries in the order they were enabled; a copy, so callers may change the registry.
    std::vector<T*> Live() const {
        std::vector<T*> out;
        out.reserve(entries_.size());
        for (const Ref<T>& r : entries_) {
            if (T* t = r.Get()) {
                out.push_back(t);
            }
        }
        return out;
    }

    /// The runtime's registry, created on first use.
    static ComponentRegistry& Of(Runtime& runtime) {
        if (auto* own = runtime.GetService<ComponentRegistry>()) {
            return *own;
        }
        return runtime.EmplaceService<ComponentRegistry>();
    }
    /// The runtime's registry, or nullptr when nothing registered yet.
    static const ComponentRegistry* Find(const Runtime& runtime) {
        return runtime.GetService<ComponentRegistry>();
    }
    /// Registers on enable, leaves on disable: call from the component's hooks.
    static void Enable(T& component) { Of(component.GetRuntime()).Add(&component); }
    static void Disable(T& component) {
        if (auto* own = component.GetRuntime().template GetService<ComponentRegistry>()) {
            own->Remove(&component);
        }
    }

private:
    std::vector<Ref<T>> entries_;
};

}  // namespace engine
