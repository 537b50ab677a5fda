// OfflineRewardUpgradeButton — the global upgrade of the offline earnings.
//
// At its maximum once the offline percent reaches 1.0; the maximum look shows once the offline
// level is above 20 (with the default tuning both happen on the same upgrade, level 21).
// Caption: the offline level followed by " level", then the price.
#pragma once

#include "game/economy/UpgradeButton.h"

namespace engine {
class TextLabel;
}

namespace game {

class OfflineRewardUpgradeButton : public UpgradeButton {
public:
    static constexpr int kMaxLookLevel = 20;  ///< the maximum look shows above this level

    // ---- set in the scene -----------------------------------------------------------------------
    engine::TextLabel* _offlinePriceUpdate = nullptr;
    engine::TextLabel* _offlineLevel = nullptr;         ///< "1 level"
    engine::TextLabel* _offlineLevelMax = nullptr;      ///< the maximum caption
    engine::GameObject* _offlineMoneyFooter = nullptr;  ///< the price footer

    bool IsMax() const override;
    double UpgradePrice() const override;
    void OnRewarded() override;
    void Upgrade() override;
    void UpdateView() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
