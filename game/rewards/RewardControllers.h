// RewardControllers — the rewards' plain controller that the game manager's start-up creates
// (the offline reward, StartupStep::CreateControllers), on the manager's object for as long as
// the game scene, reached as `Instance()->RewardController()` (the manager's property of that
// name). Its routines (the offline popup's wait) run on this component.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/rewards/RewardController.h"

namespace game {

class GameManager;

class RewardControllers : public engine::Component {
public:
    RewardControllers() = default;
    RewardControllers(const RewardControllers&) = delete;
    RewardControllers& operator=(const RewardControllers&) = delete;

    /// The controllers beside the registered game manager, or nullptr.
    static RewardControllers* Instance();

    /// nullptr until the start-up created it.
    game::RewardController* RewardController() const { return rewardController_.get(); }
    void CreateRewardController(GameManager& manager);

private:
    std::unique_ptr<game::RewardController> rewardController_;
};

}  // namespace game
