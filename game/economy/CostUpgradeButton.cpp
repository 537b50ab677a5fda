/*
 * Buys the cost upgrade through the upgrade manager and writes the new percentage and price to the
 * labels. The rewarded and the ordinary purchase differ only in the flag they pass, and both
 * refresh the view straight away.
 */
#include "game/economy/CostUpgradeButton.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/UpgradeManager.h"
#include "game/metro/GameData.h"
#include "game/metro/Utils.h"

namespace game {

bool CostUpgradeButton::IsMax() const {
    return false;
}

double CostUpgradeButton::UpgradePrice() const {
    return Data->costUpCurrentPrice;
}

void CostUpgradeButton::OnRewarded() {
    Manager->UpgradeCost(true);
    UpdateView();
}

void CostUpgradeButton::Upgrade() {
    Manager->UpgradeCost(false);
    UpdateView();
}

void CostUpgradeButton::UpdateView() {
    // A base of 5 and a current value of 5.4 give 108. The base must not be zero.
    const double percent = Data->costCurrent / Data->costBase * 100.0;
    if (_costProgress != nullptr) {
        _costProgress->text = Utils::WritePattern(percent, 0) + "%";
    }
    if (_costPriceUpdate != nullptr) {
        _costPriceUpdate->text = Utils::Format(UpgradePrice());
    }
}

void CostUpgradeButton::RemapReferences(const engine::CloneMap& map) {
    UpgradeButton::RemapReferences(map);
    map.Remap(_costPriceUpdate);
    map.Remap(_costProgress);
}

}  // namespace game
