/*
 * Owns the two economy controllers and drives the repeated station choice. Instance looks on the
 * game manager's own object, so the component must sit there. Update does nothing until the
 * station controller has been created.
 */
#include "game/economy/EconomyControllers.h"

#include "engine/core/Runtime.h"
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

void EconomyControllers::Update() {
    if (stationController_ == nullptr) {
        return;
    }
    const float now = GetRuntime().Clock().Time();
    if (now < nextRetry_) {
        return;
    }
    // Counted from now and not from the planned time, so a long frame causes one retry and not a
    // burst: at 3.4 s the next is due at 4.4 s.
    nextRetry_ = now + kRetryInterval;
    stationController_->RetryChoice();
}

}  // namespace game
