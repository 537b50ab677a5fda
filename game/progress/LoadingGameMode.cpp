/*
 * Polls the ad manager once a frame from a routine, then turns the banner on and keeps the handle
 * of the background scene load.
 */
#include "game/progress/LoadingGameMode.h"

#include "engine/core/Runtime.h"
#include "game/ads/AdsManager.h"

namespace game {

void LoadingGameMode::Awake() {
    StartRoutine(WaitAndLoad());
}

engine::Routine LoadingGameMode::WaitAndLoad() {
    while (!Tarnwick::AdsManager::Ready()) {
        co_await engine::NextFrame{};
    }
    Tarnwick::AdsManager::ToggleBanner(true);
    loading_ = GetRuntime().LoadSceneAsync(kGameScene);
    loading_->allowSceneActivation = true;
}

}  // namespace game
