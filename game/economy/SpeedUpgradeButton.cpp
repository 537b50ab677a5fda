/*
 * Shows the train speed as a percentage with the price of the next step, and hands presses and
 * rewards to the upgrade manager, redrawing after each.
 */
#include "game/economy/SpeedUpgradeButton.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/UpgradeManager.h"
#include "game/metro/GameData.h"
#include "game/metro/Utils.h"

namespace game {

bool SpeedUpgradeButton::IsMax() const {
    return Data->speedTrainCurrent >= Data->speedTrainMax;
}

double SpeedUpgradeButton::UpgradePrice() const {
    return Data->speedUpCurrentPrice;
}

void SpeedUpgradeButton::OnRewarded() {
    Manager->UpgradeSpeed(true);
    UpdateView();
}

void SpeedUpgradeButton::Upgrade() {
    Manager->UpgradeSpeed(false);
    UpdateView();
}

void SpeedUpgradeButton::UpdateView() {
    // Read once so that the icon, the badge and the price all switch on the same answer.
    const bool max = IsMax();
    SetVisible(_speedPriceIcon, !max);
    SetVisible(_speedMax, max);
    if (_speedPriceUpdate != nullptr) {
        _speedPriceUpdate->GetGameObject().SetActive(!max);
        if (!max) {
            _speedPriceUpdate->text = Utils::Format(UpgradePrice());
        }
    }
    // Outside the maximum check, so the percentage stays up to date at top speed too: a speed of
    // 0.75 over a base of 0.5 reads 150%. The base must not be zero.
    if (_speedProgress != nullptr) {
        const float percent = Data->speedTrainCurrent / Data->speedTrainBase * 100.0f;
        _speedProgress->text = Utils::WritePattern(static_cast<double>(percent), 0) + "%";
    }
}

void SpeedUpgradeButton::RemapReferences(const engine::CloneMap& map) {
    UpgradeButton::RemapReferences(map);
    map.Remap(_speedPriceUpdate);
    map.Remap(_speedProgress);
    map.Remap(_speedPriceIcon);
    map.Remap(_speedMax);
}

}  // namespace game
