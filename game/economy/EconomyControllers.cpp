#include "game/economy/EconomyControllers.h"

#include "game/metro/GameManager.h"

namespace game {

EconomyControllers* EconomyControllers::Instance() {
    GameManager* manager = GameManager::Instance();
    return manager != nullptr ? manager->GetComponent<EconomyControllers>() : nullptr;
}

void EconomyControllers::CreateUpgradeManager(GameData& data) {
    upgradeManager_ = std::make_shared<game::UpgradeManager>(data);
}

void EconomyControllers::CreateStationController(GameManager& manager) {
    stationController_ = std::make_shared<StationsController>(manager);
}

}  // namespace game
