// MetroUpgradeButton — the global upgrade of the seats per station (the metro level). No maximum.
//
// Caption: "Level " and k = (MetroLevel + 1) mod 12 while k is not 0; when the next upgrade
// completes a block of 12 (an evolution: seats drop back to one and the seat stage and station
// upgrades open up) the evolution title and effect show instead of the normal title and level.
#pragma once

#include "game/economy/UpgradeButton.h"

namespace engine {
class TextLabel;
}

namespace game {

class MetroUpgradeButton : public UpgradeButton {
public:
    // ---- set in the scene -----------------------------------------------------------------------
    engine::TextLabel* _metroPriceUpdate = nullptr;
    engine::GameObject* _metroTitle = nullptr;    ///< the normal title
    engine::TextLabel* _metroProgress = nullptr;  ///< "Level " and the seats after the upgrade
    engine::GameObject* _metroEvolve = nullptr;   ///< the title of an evolution
    engine::GameObject* _metroEvolveEffect = nullptr;

    bool IsMax() const override;
    double UpgradePrice() const override;
    void OnRewarded() override;
    void Upgrade() override;
    void UpdateView() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
