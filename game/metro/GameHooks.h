// GameHooks — the calls the metro simulation makes into parts of the game that live in other
// folders (save and load, bonuses, upgrades, camera, advertising, audio, haptics, popups,
// analytics, the station upgrade panel).
//
// The parts that exist connect to them when the scene is composed (game/setup); a hook nothing
// is connected to does nothing, and a value hook answers its neutral value (the modifiers 1.0).
// The metro code never depends on those folders directly, so they can build on it without a
// dependency cycle.
#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "game/common/Hook.h"

namespace game {

class LineMetro;
class StationMetro;

struct GameHooks {
    // ---- start-up: each at its StartupStep, in that order -------------------------------------
    /// StartupStep::LoadGame: fills GameData from the store, sets CurrentLevel and restores the
    /// current level's lines. Without it, CurrentLevel is taken from `curLevelIndex` (clamped to
    /// the last level).
    Hook<void()> loadGame;
    /// StartupStep::InitBonuses: Init of the speed, money and vip bonus controllers.
    Hook<void()> initBonuses;
    /// StartupStep::CreateControllers: creates the upgrade manager and the offline reward
    /// controller.
    Hook<void()> createControllers;
    /// StartupStep::CreateStationController: creates the station purchase controller (its first
    /// pass refreshes every line).
    Hook<void()> createStationController;
    /// StartupStep::SetCameraBorder: gives the camera the level's bounds and start position.
    Hook<void(const engine::Rect& bounds, engine::Vector3 startPosition)> setCameraBorder;
    /// StartupStep::ScheduleChecks (1 s after start), and at the end of every station opening.
    Hook<void()> checkLevelComplete;
    /// StartupStep::TrackLevelStarted: reports the level start.
    Hook<void()> trackLevelStarted;
    /// Every frame: offers the rate-us popup when it may be shown. Connected before the first
    /// frame or never: a manager without it leaves the frame's update list.
    Hook<void()> rateUsCheck;

    // ---- economy -------------------------------------------------------------------------------
    /// Money bonus factor: 3.0 while the bonus runs, else 1.0.
    Hook<float()> moneyModifier{1.0f};
    /// Train speed bonus factor: 3.0 while the bonus runs, else 1.0.
    Hook<float()> speedModifier{1.0f};
    /// The money sound of a payment.
    Hook<void()> playMoney;
    /// After every payment: the passengers boarded, the income paid and the line of the train
    /// that boarded them (nullptr when the payer did not say).
    Hook<void(int people, double income, const LineMetro* line)> farePaid;

    // ---- station opening and taps --------------------------------------------------------------
    Hook<void()> unZoomCamera;
    /// Requests an interstitial advertisement for a placement ("open_station").
    Hook<void(std::string_view placement)> showInterstitial;
    Hook<void()> playOpenStation;
    Hook<void()> vibrate;
    /// Opens the station upgrade panel for a tapped station.
    Hook<void(StationMetro& station)> showStationUpgrade;
};

}  // namespace game
