// CloneMap — what Instantiate copied: original object or component → its copy.
//
// Components override `RemapReferences` and pass their reference fields through `Remap`, so
// a reference into the copied tree points at the copy and any other reference stays.
#pragma once

#include <type_traits>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class CloneMap {
public:
    void AddObject(const GameObject* original, GameObject* copy) { objects_[original] = copy; }
    void AddComponent(const Component* original, Component* copy) {
        components_[dynamic_cast<const void*>(original)] = copy;
    }

    template <class T>
    T* Find(const T* original) const {
        if (original == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            auto it = objects_.find(original);
            return it == objects_.end() ? nullptr : it->second;
        } else {
            static_assert(std::is_base_of_v<Component, T>, "remap objects or components");
            auto it = components_.find(dynamic_cast<const void*>(original));
            return it == components_.end() ? nullptr : dynamic_cast<T*>(it->second);
        }
    }

    template <class T>
    void Remap(T*& pointer) const {
        if (T* copy = Find<T>(pointer)) {
            pointer = copy;
        }
    }
    template <class T>
    void Remap(Ref<T>& ref) const {
        if (T* copy = Find<T>(ref.Get())) {
            ref = Ref<T>(copy);
        }
    }

private:
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const void*, Component*> components_;
};

}  // namespace engine
