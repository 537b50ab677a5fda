// GameHooks — the calls the metro simulation makes into parts of the game that live in other
// folders (save and load, bonuses, upgrades, camera, advertising, audio, haptics, popups,
// analytics, the station upgrade panel).
//
// The scene builder fills in the hooks of the parts that exist; an empty hook is skipped and
// the documented neutral value is used (modifiers 1.0). The metro code never depends on those
// folders directly, so they can build on it without a dependency cycle.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Math.h"

namespace game {

class StationMetro;

struct GameHooks {
    // ---- start-up sequence of the game manager, in the order they run ---------------------------
    /// Step 3: fills GameData from the store, sets CurrentLevel and restores the current level's
    /// lines. When empty, CurrentLevel is taken from `curLevelIndex` (clamped to the last level).
    std::function<void()> loadGame;
    /// Step 4: Init of the speed, money and vip bonus controllers.
    std::function<void()> initBonuses;
    /// Step 5: creates the upgrade manager and the offline reward controller.
    std::function<void()> createControllers;
    /// Step 8: creates the station purchase controller (its first pass refreshes every line).
    std::function<void()> createStationController;
    /// Step 9: gives the camera the level's bounds and start position.
    std::function<void(const engine::Rect& bounds, engine::Vector3 startPosition)> setCameraBorder;
    /// Step 11 (1 s after start) and at the end of every station opening.
    std::function<void()> checkLevelComplete;
    /// Step 12: reports the level start.
    std::function<void()> trackLevelStarted;
    /// Every frame: offers the rate-us popup when it may be shown.
    std::function<void()> rateUsCheck;

    // ---- economy -------------------------------------------------------------------------------
    /// Money bonus factor: 3.0 while the bonus runs, else 1.0 (1.0 when empty).
    std::function<float()> moneyModifier;
    /// Train speed bonus factor: 3.0 while the bonus runs, else 1.0 (1.0 when empty).
    std::function<float()> speedModifier;
    /// The money sound of a payment.
    std::function<void()> playMoney;

    // ---- station opening and taps
    // ----------------------------------------------------------------
    std::function<void()> unZoomCamera;
    /// Requests an interstitial advertisement for a placement ("open_station").
    std::function<void(std::string_view placement)> showInterstitial;
    std::function<void()> playOpenStation;
    std::function<void()> vibrate;
    /// Opens the station upgrade panel for a tapped station.
    std::function<void(StationMetro& station)> showStationUpgrade;
};

}  // namespace game
