// HierarchyOrder — internal: compares two objects by depth-first order of the loaded scenes.
//
// An object comes after its ancestors and after everything in earlier sibling subtrees; the
// active scene's roots come before the objects kept across scene loads. Later in this order
// means drawn later, so on top.
#pragma once

namespace engine {

class GameObject;

class HierarchyOrder {
public:
    /// True when `a` comes before `b` (false for the same object).
    static bool Before(const GameObject& a, const GameObject& b);
};

}  // namespace engine
