// GameManager — the scene component that starts the game and holds it together.
//
// Every other component reaches the shared state (GameData, the two upgrade tables), the levels
// and the hooks into the other parts of the game through the single registered instance. At
// start it runs the start-up sequence (see Start); during play it owns the payment formula
// `OnPayment`, the money-per-second estimate `NewCalcMoneyPerSec`, the effective train speed
// and the game-wide `Pause` flag. Per frame it only runs the rate-us hook.
//
// Registration: a Singleton that goes with its scene. At creation the first live manager
// becomes `Instance()`; a later one, while the first is alive, destroys its own object. The
// instance is a weak handle, so it reads as absent once its scene (or runtime) is gone, and a
// reloaded scene's manager registers anew.
#pragma once

#include <vector>

#include "game/common/Singleton.h"
#include "game/metro/GameData.h"
#include "game/metro/GameHooks.h"
#include "game/metro/StartupStep.h"
#include "game/metro/UpgradeStationData.h"
#include "game/metro/UpgradeTrainData.h"

namespace game {

class Level;
class LineMetro;
class StationMetro;

class GameManager : public Singleton<GameManager, InstanceLifetime::Scene> {
public:
    // ---- references (set by the scene builder) ------------------------------------------------
    game::GameData* gameData = nullptr;
    const game::UpgradeStationData* upgradeStationData = nullptr;
    const game::UpgradeTrainData* upgradeTrainData = nullptr;
    /// Level number set in the scene; never changed by code (reported to analytics).
    int currentLevelIndex = 0;
    /// Every level of the game, all present in the scene; only the current one is active.
    std::vector<Level*> levels;
    /// Calls into the other parts of the game; a hook nothing is connected to does nothing.
    GameHooks hooks;

    // ---- properties ----------------------------------------------------------------------------
    game::GameData& GameData() const { return *gameData; }
    const game::UpgradeStationData& UpgradeStationData() const { return *upgradeStationData; }
    const game::UpgradeTrainData& UpgradeTrainData() const { return *upgradeTrainData; }
    const std::vector<Level*>& Levels() const { return levels; }
    int CurrentLevelIndex() const { return currentLevelIndex; }
    Level* CurrentLevel() const { return currentLevel_; }
    void SetCurrentLevel(Level* level) { currentLevel_ = level; }
    /// True freezes stations, trains and the choice of the next station.
    bool Pause() const { return pause_; }
    void SetPause(bool pause) { pause_ = pause; }
    int CurLevelMetro() const { return gameData->MetroLevel; }
    float IntervalPassenger() const { return gameData->intervalPassager; }
    float SpreadPercent() const { return gameData->spreadPercent; }
    /// Effective base speed of trains, map units per second: current speed × speed bonus.
    float SpeedTrain() const;

    // ---- economy -------------------------------------------------------------------------------
    /// A train finished boarding `people` passengers at `station`: pays, shows it, plays the sound.
    /// `line` is the train's, for the hook that reports the payment.
    void OnPayment(int people, StationMetro& station, const LineMetro* line = nullptr);
    /// Recomputes GameData's MoneyPerSec (and so raises MoneyPerSecChanged).
    void NewCalcMoneyPerSec();
    /// The income one payment brings, without paying it (what OnPayment adds to Money).
    double PaymentFor(int people, const StationMetro& station) const;

    // ---- lifecycle -----------------------------------------------------------------------------
    /// The start-up: every StartupStep, in order.
    void Start() override;
    void Update() override;

private:
    void RunStartupStep(StartupStep step);
    void ChooseCurrentLevel();
    void ShowOnlyCurrentLevel();
    void ScheduleStartChecks();

    Level* currentLevel_ = nullptr;
    bool pause_ = false;
};

}  // namespace game
