/*
 * Draws the offline earnings upgrade as either a level with its price or a maximum look, and
 * forwards presses and rewards to the upgrade manager, redrawing after each.
 */
#include "game/economy/OfflineRewardUpgradeButton.h"

#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/UpgradeManager.h"
#include "game/metro/GameData.h"
#include "game/metro/Utils.h"

namespace game {

bool OfflineRewardUpgradeButton::IsMax() const {
    // Compares with >= so that a step landing past 1.0 still counts as the maximum.
    return Data->maxPercentOfflineCurrent >= 1.0f;
}

double OfflineRewardUpgradeButton::UpgradePrice() const {
    return Data->offlineUpCurPrice;
}

void OfflineRewardUpgradeButton::OnRewarded() {
    Manager->UpgradeOfflineReward(true);
    UpdateView();
}

void OfflineRewardUpgradeButton::Upgrade() {
    Manager->UpgradeOfflineReward(false);
    UpdateView();
}

void OfflineRewardUpgradeButton::UpdateView() {
    // Level 20 still reads "20 level" with a price; level 21 is the first to take this branch.
    if (Data->offlineLevel > kMaxLookLevel) {
        if (_offlineLevelMax != nullptr) {
            _offlineLevelMax->GetGameObject().SetActive(true);
        }
        if (_offlineLevel != nullptr) {
            _offlineLevel->GetGameObject().SetActive(false);
        }
        SetVisible(_offlineMoneyFooter, false);
        if (_offlinePriceUpdate != nullptr) {
            _offlinePriceUpdate->GetGameObject().SetActive(false);
        }
        // Leaving here keeps the code below from hiding the maximum caption again; the level and
        // price labels are hidden by now, so their old texts do not matter.
        return;
    }
    if (_offlineLevel != nullptr) {
        _offlineLevel->text = std::to_string(Data->offlineLevel) + " level";
    }
    if (_offlineLevelMax != nullptr) {
        _offlineLevelMax->GetGameObject().SetActive(false);
    }
    if (_offlinePriceUpdate != nullptr) {
        _offlinePriceUpdate->text = Utils::Format(UpgradePrice());
    }
}

void OfflineRewardUpgradeButton::RemapReferences(const engine::CloneMap& map) {
    UpgradeButton::RemapReferences(map);
    map.Remap(_offlinePriceUpdate);
    map.Remap(_offlineLevel);
    map.Remap(_offlineLevelMax);
    map.Remap(_offlineMoneyFooter);
}

}  // namespace game
