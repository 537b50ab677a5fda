/*
 * Finds the component through the game manager and builds the offline reward controller with
 * itself as host; a second creation replaces the first.
 */
#include "game/rewards/RewardControllers.h"

#include "engine/core/GameObject.h"
#include "game/metro/GameManager.h"

namespace game {

RewardControllers* RewardControllers::Instance() {
    GameManager* manager = GameManager::Instance();
    return manager != nullptr ? manager->GetComponent<RewardControllers>() : nullptr;
}

void RewardControllers::CreateRewardController(GameManager& manager) {
    rewardController_ = std::make_unique<game::RewardController>(manager, *this);
}

}  // namespace game
