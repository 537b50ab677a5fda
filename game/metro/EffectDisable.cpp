/*
 * Switches the whole object off without destroying it.
 */
#include "game/metro/EffectDisable.h"

#include "engine/core/GameObject.h"

namespace game {

void EffectDisable::Hide() {
    GetGameObject().SetActive(false);
}

}  // namespace game
