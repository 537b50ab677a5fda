// EconomyControllers — the plain controllers the game manager's start-up creates: the upgrade
// manager (step 5) and the station purchase controller (step 8). They live on the manager's
// object for as long as the game scene, and are reached as `Instance()->UpgradeManager()` and
// `Instance()->StationController()` (the manager's two properties of those names).
//
// Per frame (Update): once a second of game time, when no station is offered although the
// level still has closed ones, the station choice is made again (StationsController::RetryChoice).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/economy/StationsController.h"
#include "game/economy/UpgradeManager.h"

namespace game {

class GameData;
class GameManager;

class EconomyControllers : public engine::Component {
public:
    EconomyControllers() = default;
    /// A copy (an instantiated template) starts without controllers of its own.
    EconomyControllers(const EconomyControllers& other) : engine::Component(other) {}

    /// The controllers beside the registered game manager, or nullptr.
    static EconomyControllers* Instance();

    /// nullptr until the start-up created it.
    game::UpgradeManager* UpgradeManager() const { return upgradeManager_.get(); }
    StationsController* StationController() const { return stationController_.get(); }

    void CreateUpgradeManager(GameData& data);
    /// Needs the initialised level: the constructor picks the first station to buy.
    void CreateStationController(GameManager& manager);

    static constexpr float kRetryInterval = 1.0f;  ///< seconds of game time
    void Update() override;

private:
    std::shared_ptr<game::UpgradeManager> upgradeManager_;
    std::shared_ptr<StationsController> stationController_;
    float nextRetry_ = 0.0f;
};

}  // namespace game
