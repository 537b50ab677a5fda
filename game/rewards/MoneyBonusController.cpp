/*
 * Supplies a multiplier that is kActiveModifier while the registered controller's bonus runs, and
 * 1 otherwise, even before Init.
 */
#include "game/rewards/MoneyBonusController.h"

namespace game {

float MoneyBonusController::Modifier() {
    const MoneyBonusController* instance = m_Instance.Get();
    return instance != nullptr && instance->BonusActive() ? kActiveModifier : 1.0f;
}

void MoneyBonusController::Init() {
    m_Instance = engine::Ref<MoneyBonusController>(this);
}

}  // namespace game
