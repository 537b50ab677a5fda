// StationsController — chooses the one station that may be bought next and carries out the
// purchase: charge the opening price, raise it by the opening progression, count the station
// and hand it to the station's opening sequence.
//
// A plain object created by the game manager's start-up once the current level's lines are
// initialised; it lives as long as the game scene. The choice is uniform over the candidates
// of all lines (the runtime's seeded random source) and is not saved: a reload chooses afresh.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/common/Hook.h"

namespace game {

class GameData;
class GameManager;
class StationMetro;

class StationsController {
public:
    /// Takes the game manager and its GameData, then chooses the first station.
    explicit StationsController(GameManager& manager);
    StationsController(const StationsController&) = delete;
    StationsController& operator=(const StationsController&) = delete;

    /// The station offered for purchase, or nullptr when none can be bought.
    StationMetro* NextToBuyStation() const { return _nextToBuyStation.Get(); }
    /// Raised when a station is chosen as the next one to buy (not when the choice is cleared).
    engine::Event<> NextToBuyStationChanged;
    /// Reports each purchase to analytics (AnalyticSystem.TrackStationOpened); the analytics
    /// side connects it.
    Hook<void()> trackStationOpened;

    /// Refreshes every line of the current level and picks one of their buyable stations.
    void SetNextStation();
    /// Buys the chosen station; `force` skips the money check and the charge. Without a chosen
    /// station nothing happens (no charge, no price step), so a stray press costs nothing.
    void BuySelectedStation(bool force);
    /// Opens the chosen station with the price paid, then chooses the next one.
    void ActivationPerspectiveStation(double stationPrice);
    /// When no station is chosen but the level still has a closed one, chooses again: the track
    /// grows by a point per refresh and a train's position can hide a station for a moment, so
    /// a choice made only at purchases could leave the level with nothing to buy for good.
    /// True when a station is chosen now. Nothing happens while the game is paused.
    bool RetryChoice();

private:
    void SetNextToBuyStation(StationMetro* station);

    GameManager* _gameManager;
    GameData* _gameData;
    engine::Ref<StationMetro> _nextToBuyStation;
};

}  // namespace game
