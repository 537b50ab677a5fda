// CostUpgradeButton — the global upgrade of the income per passenger. No maximum.
//
// Caption: the income per passenger as a whole percentage of the level's base ("100%" on a
// fresh level, "108%" after one upgrade with the default progression), then the price.
#pragma once

#include "game/economy/UpgradeButton.h"

namespace engine {
class TextLabel;
}

namespace game {

class CostUpgradeButton : public UpgradeButton {
public:
    // ---- set in the scene -----------------------------------------------------------------------
    engine::TextLabel* _costPriceUpdate = nullptr;  ///< the price
    engine::TextLabel* _costProgress = nullptr;     ///< income against the level's base, "108%"

    bool IsMax() const override;
    double UpgradePrice() const override;
    void OnRewarded() override;
    void Upgrade() override;
    void UpdateView() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
