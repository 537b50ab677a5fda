// GameData — the one record of the game's economy, also used as its live state.
//
// Plain fields are public and read and written directly by every part of the game. Three values
// are properties (`Money`, `MoneyPerSec`, `CurrentLevelProgress`): every assignment stores the
// value and then raises its change event once, even when the value did not change; nothing is
// clamped. A default-constructed record carries the construction defaults of a new asset
// (`MetroLevel` 1, `intervalPassager` 2, `maxOfflineSecBase` 10800, `maxPercentOfflineBase` 0.1,
// everything else zero or empty); the tuning asset and the save fill in the real values.
//
// Lifetime: one record per runtime, held as a runtime service (see `SharedContent`), so it
// outlives reloads of the game scene. Subscribers must unsubscribe when they are destroyed.
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace game {

class GameData {
public:
    GameData() = default;
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // ---- metro level arithmetic -------------------------------------------------------------
    /// Seats per station and per train at a metro level (never negative): 1 to 12.
    static int SeatsFor(int metroLevel) { return metroLevel % 12 + 1; }
    /// Seat stage: selects station skins and counter groups, and multiplies income from 1 on.
    static int StageFor(int metroLevel) { return metroLevel / 12; }
    /// Station upgrades and train purchases are open from metro level 11 on.
    static bool EvolvedAt(int metroLevel) { return metroLevel >= 11; }
    int Seats() const { return SeatsFor(MetroLevel); }
    int SeatStage() const { return StageFor(MetroLevel); }
    bool IsEvolved() const { return EvolvedAt(MetroLevel); }

    // ---- properties --------------------------------------------------------------------------
    double Money() const { return _money; }
    /// Stores `value`, then raises `MoneyChanged(value)`.
    void SetMoney(double value);
    /// Estimated income per second (over `maxMoneyPerSec`).
    double MoneyPerSec() const { return maxMoneyPerSec; }
    void SetMoneyPerSec(double value);
    /// Share of the level's buyable stations opened, 0 to 1.
    float CurrentLevelProgress() const { return _currentLevelProgress; }
    void SetCurrentLevelProgress(float value);

    engine::Event<double> MoneyChanged;
    engine::Event<> MoneyPerSecChanged;
    engine::Event<> CurrentLevelProgressChanged;

    // ---- fields, in declaration order ----------------------------------------------------------
    int MetroLevel = 1;  ///< metro upgrades bought in this level, >= 0
    double metroUpBasePrice = 0.0;
    double metroUpCurrentPrice = 0.0;
    float metroUpProgression = 0.0f;
    double openStationBasePrice = 0.0;
    double openStationCurrentPrice = 0.0;
    double openStationProgression = 0.0;
    int openedStationsCount = 0;  ///< stations bought in this level

private:
    double _money = 0.0;

public:
    double costBase = 0.0;     ///< income per passenger at the start of a level
    double costCurrent = 0.0;  ///< income per passenger before the metro/bonus factors
    float costProgression = 0.0f;
    double costUpBasePrice = 0.0;
    double costUpCurrentPrice = 0.0;
    float costUpProgression = 0.0f;
    int upgradesCount = 0;           ///< global upgrades bought in this level
    float speedTrainBase = 0.0f;     ///< map units per second
    float speedTrainCurrent = 0.0f;  ///< map units per second, before the speed bonus
    float speedTrainMax = 0.0f;      ///< ceiling of speedTrainCurrent; never saved
    float speedTrainProgressionIndex = 0.0f;
    double speedUpBasePrice = 0.0;
    double speedUpCurrentPrice = 0.0;
    float speedUpProgression = 0.0f;
    float intervalPassager = 2.0f;  ///< seconds between two passengers (scaled per station)
    float spreadPercent = 0.0f;     ///< random extra wait, as a fraction of the interval
    float loadSpeed = 0.0f;         ///< seconds a train waits after boarding one passenger

private:
    double maxMoneyPerSec = 0.0;

public:
    std::string lastSessionDate;           ///< UTC time of the last save, as text
    double maxOfflineSecBase = 10800.0;    ///< seconds
    double maxOfflineSecCurrent = 0.0;     ///< seconds
    double maxOfflineSecPluseLevel = 0.0;  ///< seconds
    float maxPercentOfflineBase = 0.1f;    ///< share, 0.1 = 10 %
    float maxPercentOfflineCurrent = 0.0f;
    float maxPercentOfflinePluse = 0.0f;
    double offlineUpBasePrice = 0.0;
    double offlineUpCurPrice = 0.0;
    double offlineUpPriceProgression = 0.0;
    int offlineLevel = 0;
    int curLevelIndex = 0;  ///< index into the game manager's levels

private:
    float _currentLevelProgress = 0.0f;
};

}  // namespace game
