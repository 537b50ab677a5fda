// TrainMetro — a train shuttling back and forth over the open part of its line.
//
// It moves in a straight line to the next point, passes plain points without stopping, and at
// every open station runs the stop routine `StopTrail`: everyone gets off (unpaid), the next
// target is chosen and the train turns towards it, waiting passengers board one by one up to
// the seats, and the game manager pays for those boarded. At the ends of the open track, or in
// front of a closed station, it turns back; when no direction offers a way on, it stands at its
// point and repeats its stop there.
//
// Per frame (Update): nothing while paused or stopping; otherwise speed and seats follow the
// game state and the train moves by at most speed × frame time (game time). Positions are world
// positions; the speed is in map units per second.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/metro/Counter.h"

namespace game {

class GameManager;
class LineMetro;
class Point;

class TrainMetro : public engine::Component {
public:
    static constexpr float kArriveSeconds = 0.3f;     ///< before the passengers get off
    static constexpr float kUnloadSeconds = 0.2f;     ///< before the next target is chosen
    static constexpr float kTurnWaitSeconds = 0.6f;   ///< before boarding starts
    static constexpr float kTurnTweenSeconds = 0.3f;  ///< the turn towards the next target

    Counter* counter = nullptr;
    /// Passengers on board.
    int curLoad = 0;
    /// True while moving towards higher point indices.
    bool forwardDirection = true;
    /// Seats, (MetroLevel mod 12) + 1.
    int maxLoad = 1;

    /// Called once by the station that creates the train. `layerSprite` is 1 to 99.
    void InitializationTrain(const std::vector<Point*>& st, int currentStationNumber,
                             engine::Color passengerColor, int layerSprite, LineMetro& line,
                             int levelTrain);

    /// Index of the point the train is heading for or standing at.
    int CurrentStationNumber() const { return currentStationNumber_; }
    void SetCurrentStationNumber(int index) { currentStationNumber_ = index; }
    LineMetro* Line() const { return line_; }
    /// Level T, 0 to M − 1 (clamped into the table); once initialised, writing recolours the body.
    int TrainLevel() const { return _trainLevel; }
    void SetTrainLevel(int level);
    void UpgradeTrain() { SetTrainLevel(_trainLevel + 1); }
    void UpgradeTrainLevelToMax();

    void SetSpeed();
    void StartRotation();
    /// Chooses the next target (one point on) and turns towards it, or leaves the train where
    /// it stands when neither direction leads anywhere.
    void CheckNextStation();
    void GoNextStation();
    engine::Color GetTrainColor() const;
    /// The stop at the current point (a routine on game time).
    engine::Routine StopTrail();

    float Speed() const { return _speed; }
    bool NeedToStop() const { return _needToStop; }
    bool Initialized() const { return _initialized; }
    engine::Color PassengerColor() const { return _passengerColor; }

    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool OnPoint(int index) const;
    void GoBackward();
    void GoForward();
    int PointCount() const { return static_cast<int>(_stations.size()); }

    GameManager* _gameManager = nullptr;
    LineMetro* line_ = nullptr;
    bool _initialized = false;
    bool _needToStop = false;
    engine::Color _passengerColor = engine::Color::White();
    float _speed = 0.0f;
    std::vector<Point*> _stations;
    int _trainLevel = 0;
    int currentStationNumber_ = 0;
    // Guard against the endless flip: directions already tried in the current choice.
    bool choosing_ = false;
    unsigned triedDirections_ = 0;
};

}  // namespace game
