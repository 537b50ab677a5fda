// VipBonusController — the vip bonus: a one-off sum worth about eight minutes of income
// (the money-per-second estimate × 60 × a random factor from 7.5 to 8.5). Its offer first
// appears 70 s after the start of the run and drains away over 45 s; the popup's watched
// advertisement pays the sum the popup showed last and ends the bonus at once.
//
// `Init` hands the vip popup the reward function; each call draws a new sum and keeps it as the
// one the advertisement pays. A sum that is not a finite number pays nothing.
#pragma once

#include "game/rewards/BonusController.h"

namespace game {

class GameData;

class VipBonusController : public BonusController {
public:
    static constexpr float kMinutes = 60.0f;
    static constexpr float kFactorMin = 7.5f;
    static constexpr float kFactorMax = 8.5f;

    VipBonusController() = default;

    /// The shared state; set in the scene (the game manager's GameData).
    GameData* GD = nullptr;

    /// Gives the vip popup (when m_Popup is one) the reward function.
    void Init();
    /// Draws a new sum, keeps it as the one to pay and returns it.
    double NextReward();
    double LastReward() const { return m_LastReward; }

    float OfferDuration() const override { return 45.0f; }
    float FirstShowTime() const override { return 70.0f; }
    int StartDuration() const override { return -1; }
    void ApplyBonus() override;

private:
    double m_LastReward = 0.0;
};

}  // namespace game
