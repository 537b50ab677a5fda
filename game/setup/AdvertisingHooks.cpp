/*
 * Subscribes small callbacks to the events of the parts just installed and passes them on to the
 * ads and analytics. Nothing is sent while connecting; the state that matters, such as the pause
 * or the station controller, is looked up when an event fires. The parts must therefore be
 * installed before Connect is called.
 */
#include "game/setup/AdvertisingHooks.h"

#include <string>

#include "engine/core/Ref.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticSystem.h"
#include "game/economy/EconomyControllers.h"
#include "game/metro/GameManager.h"
#include "game/progress/LevelCompletion.h"
#include "game/shell/RateUsPopup.h"

namespace game {

void AdvertisingHooks::Connect(const MetroParts& metro, const EconomyParts& economy,
                               const ProgressParts& progress, const ShellParts& shell) {
    GameManager& manager = metro.manager;
    GameHooks& hooks = manager.hooks;
    // The callbacks hold a Ref and test what Get returns, so a manager that is gone is not
    // touched.
    engine::Ref<GameManager> game(&manager);
    hooks.showInterstitial.Connect([game](std::string_view placement) {
        const GameManager* m = game.Get();
        // The null test must come first, as Pause is asked of the same pointer.
        if (m == nullptr || m->Pause() || !Tarnwick::AdsManager::Exist()) {
            return;  // the level is complete: nothing goes over the win popup
        }
        Tarnwick::AdsManager::ShowInter(std::string(placement));
    });
    hooks.trackLevelStarted.Connect([] { AnalyticSystem::TrackLevelStarted(); });
    if (EconomyControllers* controllers = economy.controllers) {
        // The purchase controller is made by the start-up; this runs right after it is.
        engine::Ref<EconomyControllers> owner(controllers);
        // The station controller is asked for inside the callback because it need not exist yet
        // when Connect runs. If it is still null then, station tracking is left out.
        hooks.createStationController.Connect([owner] {
            EconomyControllers* c = owner.Get();
            if (StationsController* stations = c != nullptr ? c->StationController() : nullptr) {
                stations->trackStationOpened.Connect([] { AnalyticSystem::TrackStationOpened(); });
            }
        });
    }
    if (LevelCompletion* completion = progress.completion) {
        completion->trackLevelFinished.Connect([] { AnalyticSystem::TrackLevelFinished(); });
    }
    if (RateUsPopup* rateUs = shell.rateUs) {
        engine::Runtime* runtime = &manager.GetRuntime();
        rateUs->onRateUs.Connect(
            [runtime](bool excellent) { AnalyticSystem::OnRateUs(*runtime, excellent); });
    }
}

}  // namespace game
