// GameObject — a named node of a scene: transform, children in sibling order, components.
//
// Create objects through the Runtime (in the active scene, or as a template that stays
// dormant until instantiated). An object is active in the hierarchy when it and all its
// ancestors are active and it lives in a loaded scene (templates never are). Destroying is
// deferred to the end of the frame; weak handles (`Ref`) report the object gone after that.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Runtime;
class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Runtime& runtime, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Names from the root down, joined by '/'.
    std::string Path() const;

    Runtime& GetRuntime() const { return *runtime_; }
    Scene* GetScene() const { return scene_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Setting the flag it already has costs nothing (games set it every frame).
    void SetActive(bool active) {
        if (activeSelf_ != active) {
            ChangeActive(active);
        }
    }
    bool DestroyRequested() const { return destroyRequested_; }

    GameObject* Parent() const { return parent_; }
    /// Moves this object under `parent` (nullptr: a root of its scene), as its last child.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return children_.size(); }
    GameObject* Child(std::size_t index) const { return children_.at(index).get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingCount()) - 1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// A descendant by relative path "a/b/c" (direct children first), inactive ones included.
    GameObject* Find(std::string_view path) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// This object's, then its descendants' (depth first), skipping inactive ones unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
    const std::vector<std::shared_ptr<GameObject>>& Children() const { return children_; }

private:
    friend class Runtime;
    friend class Scene;

    void ChangeActive(bool active);
    Component* AttachComponent(std::shared_ptr<Component> component);
    std::size_t SiblingCount() const;
    std::vector<std::shared_ptr<GameObject>>& SiblingList();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Runtime* runtime_;
    Scene* scene_ = nullptr;
    std::string name_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    component->type_ = ComponentType::Of<T>();
    if constexpr (std::is_copy_constructible_v<T>) {
        component->cloner_ = [](const Component& original) -> std::shared_ptr<Component> {
            return std::make_shared<T>(static_cast<const T&>(original));
        };
    }
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) {
            continue;
        }
        if (T* t = ComponentCast<T>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (T* t = ComponentCast<T>(c.get()); t != nullptr && !c->destroyed_) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) {
        return;
    }
    for (T* t : GetComponents<T>()) {
        out.push_back(t);
    }
    for (const auto& child : children_) {
        child->CollectInChildren(out, includeInactive);
    }
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeSelf_) {
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (T* found = o->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine

template <class T>
T* engine::Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

inline engine::Transform& engine::Component::GetTransform() const {
    return owner_->GetTransform();
}

inline engine::Runtime& engine::Component::GetRuntime() const {
    return owner_->GetRuntime();
}
