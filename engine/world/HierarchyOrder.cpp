/*
 * Orders objects by comparing lists of numbers: the scene's rank, then the sibling index at each
 * level from root to object. A parent's list {0, 2} is a prefix of its child's {0, 2, 1}, so the
 * parent sorts first.
 */
#include "engine/world/HierarchyOrder.h"

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Sibling indices from the root down, led by the rank of the object's scene.
std::vector<int> PathKey(const GameObject& object) {
    std::vector<int> key;
    const GameObject* o = &object;
    for (; o->Parent() != nullptr; o = o->Parent()) {
        key.push_back(o->SiblingIndex());
    }
    // The loop stops at the root without adding its index, so it is added here; the rank goes in
    // last because the list is then reversed.
    key.push_back(o->SiblingIndex());
    Runtime& rt = object.GetRuntime();
    const Scene* scene = object.GetScene();
    key.push_back(scene == &rt.ActiveScene() ? 0 : scene == &rt.PersistentScene() ? 1 : 2);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

bool HierarchyOrder::Before(const GameObject& a, const GameObject& b) {
    if (&a == &b) {
        return false;
    }
    const std::vector<int> ka = PathKey(a);
    const std::vector<int> kb = PathKey(b);
    return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end());
}

}  // namespace engine
