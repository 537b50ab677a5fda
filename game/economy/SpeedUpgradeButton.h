// SpeedUpgradeButton — the global upgrade of the train speed, up to the tuning's maximum speed.
//
// Caption: the speed as a whole percentage of the level's base, computed in single precision
// ("107%" after one upgrade from 0.5: 106.6668), then the price; at the maximum the price and its
// icon give way to the maximum badge.
#pragma once

#include "game/economy/UpgradeButton.h"

namespace engine {
class TextLabel;
}

namespace game {

class SpeedUpgradeButton : public UpgradeButton {
public:
    // ---- set in the scene -----------------------------------------------------------------------
    engine::TextLabel* _speedPriceUpdate = nullptr;
    engine::TextLabel* _speedProgress = nullptr;    ///< speed against the level's base, "107%"
    engine::GameObject* _speedPriceIcon = nullptr;  ///< the money icon of the price
    engine::GameObject* _speedMax = nullptr;        ///< the maximum badge

    bool IsMax() const override;
    double UpgradePrice() const override;
    void OnRewarded() override;
    void Upgrade() override;
    void UpdateView() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
