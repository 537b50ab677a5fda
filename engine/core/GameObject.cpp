/*
 * Keeps the object tree consistent as nodes move, switch on or off and gain components. Siblings
 * share one vector, held by the parent or, for a root, by the scene, and reordering and
 * reparenting edit it in place. Those edits and new components are reported through
 * StructureChanged, activity changes through RefreshActive. A root needs its scene set before its
 * sibling list is used.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    for (auto& c : components_) {
        // Components are held by shared pointers and may outlive the object, so the back pointer
        // is cleared rather than left dangling.
        c->owner_ = nullptr;
    }
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::ChangeActive(bool active) {
    activeSelf_ = active;
    runtime_->RefreshActive(*this);
}

std::vector<std::shared_ptr<GameObject>>& GameObject::SiblingList() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

std::size_t GameObject::SiblingCount() const {
    return parent_ ? parent_->children_.size() : scene_->roots_.size();
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int current = SiblingIndex();
    if (current < 0) {
        return;
    }
    // The index is the final position. In a list of four, 9 becomes 3; the erase leaves three
    // entries, so inserting at 3 appends.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = list[static_cast<std::size_t>(current)];
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
    runtime_->StructureChanged();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) {
        return;
    }
    for (GameObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            return;  // would make a cycle
        }
    }
    const Vector3 worldPos = transform_.Position();
    const Vector3 worldEuler = transform_.EulerAngles();
    const Vector3 worldScale = transform_.LossyScale();

    auto& oldList = SiblingList();
    auto it = std::find_if(oldList.begin(), oldList.end(),
                           [this](const auto& p) { return p.get() == this; });
    // Take this strong reference before the erase, which could otherwise drop the last owner and
    // destroy the object mid-call.
    std::shared_ptr<GameObject> self = *it;
    oldList.erase(it);
    runtime_->StructureChanged();
    Scene& scene = parent ? *parent->scene_ : *scene_;
    runtime_->AttachToScene(std::move(self), parent, scene);

    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetEulerAngles(worldEuler);
        const Vector3 parentScale = parent ? parent->transform_.LossyScale() : Vector3{1, 1, 1};
        // An axis with zero parent scale keeps the world value, avoiding a division by zero. World
        // 6 under parent 2 gives local 3.
        auto div = [](float v, float d) { return d == 0.0f ? v : v / d; };
        transform_.SetLocalScale({div(worldScale.x, parentScale.x),
                                  div(worldScale.y, parentScale.y),
                                  div(worldScale.z, parentScale.z)});
    }
    runtime_->RefreshActive(*this);
}

// Matches the first segment against child names and recurses with the rest. Names may repeat, so
// for "a/b" a second "a" is tried when the first has no "b".
GameObject* GameObject::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name_ == head) {
            if (slash == std::string_view::npos) {
                return child.get();
            }
            if (GameObject* found = child->Find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

Component* GameObject::AttachComponent(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    // Must precede the attach hooks, because a component reaches its runtime and transform through
    // its owner.
    raw->owner_ = this;
    // Awake may destroy this object at once (outside a frame): keep both alive until the
    // attach hooks are done.
    auto keepObject = shared_from_this();
    auto keepComponent = component;
    components_.push_back(std::move(component));
    runtime_->StructureChanged();
    runtime_->OnComponentAttached(*raw);
    return raw;
}

}  // namespace engine
