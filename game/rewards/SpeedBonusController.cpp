/*
 * Keeps one registered controller in a static reference; a later Init replaces it, and Modifier
 * falls back to 1.
 */
#include "game/rewards/SpeedBonusController.h"

namespace game {

float SpeedBonusController::Modifier() {
    const SpeedBonusController* instance = m_Instance.Get();
    return instance != nullptr && instance->BonusActive() ? kActiveModifier : 1.0f;
}

void SpeedBonusController::Init() {
    m_Instance = engine::Ref<SpeedBonusController>(this);
}

}  // namespace game
