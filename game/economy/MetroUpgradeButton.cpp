/*
 * Shows the metro upgrade's price and level caption, and passes both ways of upgrading, press and
 * reward, to the upgrade manager before redrawing from the shared game data.
 */
#include "game/economy/MetroUpgradeButton.h"

#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/UpgradeManager.h"
#include "game/metro/GameData.h"
#include "game/metro/Utils.h"

namespace game {

bool MetroUpgradeButton::IsMax() const {
    // The metro level has no cap, so callers must not wait for a final state here.
    return false;
}

double MetroUpgradeButton::UpgradePrice() const {
    return Data->metroUpCurrentPrice;
}

void MetroUpgradeButton::OnRewarded() {
    Manager->UpgradeMetro(true);
    UpdateView();
}

void MetroUpgradeButton::Upgrade() {
    Manager->UpgradeMetro(false);
    UpdateView();
}

void MetroUpgradeButton::UpdateView() {
    // MetroLevel 10 gives k = 11 and reads "Level 11"; 11 gives 12 % 12 = 0, the evolution look;
    // 12 gives k = 1, so the count restarts.
    const int k = (Data->MetroLevel + 1) % 12;
    const bool evolve = k == 0;
    SetVisible(_metroTitle, !evolve);
    SetVisible(_metroEvolve, evolve);
    SetVisible(_metroEvolveEffect, evolve);
    if (_metroProgress != nullptr) {
        _metroProgress->GetGameObject().SetActive(!evolve);
        if (!evolve) {
            _metroProgress->text = "Level " + std::to_string(k);
        }
    }
    if (_metroPriceUpdate != nullptr) {
        _metroPriceUpdate->text = Utils::Format(Data->metroUpCurrentPrice);
    }
}

void MetroUpgradeButton::RemapReferences(const engine::CloneMap& map) {
    UpgradeButton::RemapReferences(map);
    map.Remap(_metroPriceUpdate);
    map.Remap(_metroTitle);
    map.Remap(_metroProgress);
    map.Remap(_metroEvolve);
    map.Remap(_metroEvolveEffect);
}

}  // namespace game
