// SetVisible — shows or hides a scene reference that may be empty (a look the scene left out).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

inline void SetVisible(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(visible);
    }
}

}  // namespace game
