// StationMetro — a station on one or more lines: level, waiting passengers, seat counter, the
// trains created at it, and the look that goes with its state.
//
// States: closed (hidden) → offered (`IsNextToBuy`: visible, half-transparent) → opening
// (`ActivationStart`: open flag set, scale animation running) → open (`Activation`: empty seats,
// first passenger 2 s later). A station open from the start skips the opening and produces its
// first passenger 3 s after initialisation. An open station produces passengers at a randomised
// interval up to the seat limit, and stops producing while a train boards.
//
// Per frame (Update): nothing while paused; the skin follows the seat stage; a closed station
// only shows or hides itself; an open one refreshes its counter and runs the passenger
// generator. Times are seconds of game time since start.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/world/ParticleBurst.h"
#include "game/metro/AddMoneyEffect.h"
#include "game/metro/Counter.h"
#include "game/metro/GameData.h"
#include "game/metro/Point.h"
#include "game/metro/StationSkin.h"
#include "game/metro/UpgradeStationData.h"
#include "game/metro/UpgradeTrainData.h"

namespace game {

class TrainMetro;
struct GameHooks;

class StationMetro : public Point {
public:
    /// Seconds from initialisation (open from the start) to the first passenger.
    static constexpr float kFirstPassengerDelay = 3.0f;
    /// Seconds from the end of the opening animation to the first passenger.
    static constexpr float kOpenedPassengerDelay = 2.0f;
    /// Purchase price counted for a station that was never bought.
    static constexpr double kDefaultStationPrice = 100.0;

    // ---- set in the scene -------------------------------------------------------------------
    /// One look per seat stage; at least one.
    std::vector<StationSkin*> skinsStation;
    Counter* counter = nullptr;
    /// Factor on the passenger interval; any value other than 1 also selects `individualColor`.
    float multiStationIndex = 1.0f;
    engine::Color individualColor = engine::Color::White();
    engine::ParticleBurst* _unlockEffect = nullptr;
    /// The money pop-up above the station; hidden at start.
    engine::GameObject* coinEffect = nullptr;
    /// Where the purchase button hangs.
    engine::Transform* targetPosButton = nullptr;
    bool tutorial = false;
    engine::GameObject* tutorialAnim = nullptr;
    /// Level of the train created here when the level is initialised; the save replaces it.
    int TrainStartLevel = 0;

    // ---- properties ---------------------------------------------------------------------------
    static const game::UpgradeStationData& UpgradeStationData();
    static const game::UpgradeTrainData& UpgradeTrainData();
    /// The station's level L, 0 to N − 1. Writing (clamped into the table) recolours the seat
    /// marks and plays the scale animation once the station is initialised.
    int StationLevel() const { return _stationLevel; }
    void SetStationLevel(int level);
    /// Price paid for the station; 0 for one open from the start until a price is asked for.
    double StationPrice() const { return stationPrice_; }
    void SetStationPrice(double price) { stationPrice_ = price; }
    const std::vector<TrainMetro*>& Trains() const { return trains_; }
    /// The station owns trains (set when the first is created or bought; restored by the save).
    bool IsActiveTrain() const { return isActiveTrain_; }
    void SetIsActiveTrain(bool value) { isActiveTrain_ = value; }
    /// How many of this station's trains run on `line`, as the save holds it; the level's
    /// initialisation creates that many there. Empty when the save does not say (a fresh level,
    /// a save of an older version): the station then gets a train on each line with two open
    /// stations, as those versions did.
    std::optional<int> SavedTrainsOn(const LineMetro& line) const;
    void SetSavedTrainsOn(const LineMetro& line, int count);
    /// Passengers waiting (never raised above the seats; lowered by boarding trains).
    int CurPassenger() const { return curPassenger_; }
    void SetCurPassenger(int value) { curPassenger_ = value; }

    int TrainsCount() const { return static_cast<int>(trains_.size()); }
    int TrainLevel() const;
    bool IsPassengersMax() const;
    bool IsTrainMax() const;
    bool IsEvolved() const;
    bool CanUpgradePassengers() const;
    bool CanBuyTrain() const;
    bool CanUpgradeTrain() const;
    double UpgradePassengerPrice();
    double UpgradeTrainPrice();
    double BuyTrainPrice();
    engine::Color GetPassengerColor() const;
    bool IsBigStation() const { return _isBigStation; }
    int StationNumber() const { return _stationNumber; }
    int MaxSeat() const { return _maxSeat; }
    bool PauseStation() const { return _pauseStation; }
    float NextPassengerTime() const { return _nextPassengerTime; }

    // ---- Point hooks
    // ------------------------------------------------------------------------------
    void SetLevel() override;
    void SetColorStation(engine::Color color) override;
    void Init(LineMetro& line, int stationNumber) override;
    void Activation() override;
    void SetCurLevel() override;
    StationMetro* AsStation() override { return this; }

    // ---- operations
    // ----------------------------------------------------------------------------------
    /// Opens the station after a purchase: trains of the line, effect, opening animation.
    void ActivationStart(double stationPrice);
    /// Marks the station as the one to buy (and shows the tutorial hint if it has one).
    void PerspectiveShow();
    void UpgradePassengers();
    void UpgradeTrain();
    void BuyTrain();
    void UpgradeStationLevelToMax();
    void UpgradeTrainLevelToMax();
    void SetTrainLevel(int level);
    /// A train of `levelTrain` starts at this station on its own line.
    void InitTrain(int levelTrain);
    /// A train from this station's line template, on `line`, starting at point `station`.
    /// `trainColor` is unused: a train's body colour comes from its level.
    void InitTrain(const std::vector<Point*>& points, int station, engine::Color trainColor,
                   engine::Color passengerColor, LineMetro& line, int levelTrain);
    void TrainArrival() { _pauseStation = true; }
    void TrainDeparture() { _pauseStation = false; }
    /// One passenger leaves for a train (no lower limit).
    void PassengerMinus();
    void ShowEffectCoin(std::string_view money);
    void TapStation();
    void ShowTutorialAnim();
    void HideTutorialAnim();
    void UpdateStationScale(bool withAnim);
    void RefreshSkin();
    StationSkin* CurrentSkin() const { return _curSkinsStation; }

    // ---- lifecycle
    // ------------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    /// A subscription that a copied station (from a template) starts without.
    struct TapLink {
        engine::Subscription subscription;
        TapLink() = default;
        TapLink(const TapLink&) {}
        TapLink& operator=(const TapLink&) { return *this; }
    };

    void PassengerGenerator();
    void FirstTrainsOfLine();
    void StoreDefaultPriceIfUnset();
    void RefreshCounterSeats();
    float Now() const;
    GameHooks* Hooks() const;

    AddMoneyEffect* _addMoneyEff = nullptr;
    StationSkin* _curSkinsStation = nullptr;
    game::GameData* _gameData = nullptr;
    bool _initialized = false;
    bool _isBigStation = false;
    int _levelCounter = 0;
    int _maxSeat = 1;
    float _nextPassengerTime = 100.0f;
    bool _pauseStation = false;
    int _stationLevel = 0;
    int _stationNumber = 0;
    double stationPrice_ = 0.0;
    std::vector<TrainMetro*> trains_;
    std::vector<std::pair<const LineMetro*, int>> savedTrains_;
    bool isActiveTrain_ = false;
    int curPassenger_ = 0;
    TapLink tap_;
};

}  // namespace game
