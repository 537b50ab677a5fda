/*
 * Draws the vip sum from the current income and pays it later: Init binds NextReward to the popup,
 * and ApplyBonus adds the sum drawn last.
 */
#include "game/rewards/VipBonusController.h"

#include "engine/core/Runtime.h"
#include "game/metro/GameData.h"
#include "game/rewards/RewardMoney.h"
#include "game/rewards/VipBonusPopup.h"

namespace game {

void VipBonusController::Init() {
    if (auto* popup = dynamic_cast<VipBonusPopup*>(m_Popup.Get())) {
        popup->m_Reward = [this] { return NextReward(); };
    }
}

double VipBonusController::NextReward() {
    const float r = GetRuntime().Rng().Range(kFactorMin, kFactorMax);
    const double perSecond = GD != nullptr ? GD->MoneyPerSec() : 0.0;
    // At 100 a second and a factor of 8 the product is 100 × 60 × 8 = 48000.
    m_LastReward =
        RewardMoney::Usable(perSecond * static_cast<double>(kMinutes) * static_cast<double>(r));
    return m_LastReward;
}

void VipBonusController::ApplyBonus() {
    if (GD != nullptr) {
        RewardMoney::Add(*GD, m_LastReward);
    }
}

}  // namespace game
