/*
 * Moves a train from point to point along a line and, at each station, runs a timed stop that
 * unloads, picks the next point, boards passengers and reports the payment. Update and the
 * StopTrail routine take turns through _needToStop: Update sets it on arrival and StopTrail clears
 * it when the train may move again. The direction methods call one another until they find a new
 * target or run out of directions, sharing currentStationNumber_ and forwardDirection.
 * InitializationTrain must run first, since Update does nothing without a manager.
 */
#include "game/metro/TrainMetro.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CloneMap.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenScheduler.h"
#include "game/metro/GameManager.h"
#include "game/metro/LineMetro.h"
#include "game/metro/Point.h"
#include "game/metro/StationMetro.h"

namespace game {
namespace {

// Separate bits let triedDirections_ record both directions: 3 means both were tried.
unsigned DirectionBit(bool forward) {
    return forward ? 1u : 2u;
}

// Degrees counter-clockwise from the x axis: from (0, 0) to (0, 5) gives 90.
float AngleTowards(engine::Vector3 from, engine::Vector3 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * engine::kRadToDeg;
}

}  // namespace

void TrainMetro::InitializationTrain(const std::vector<Point*>& st, int currentStationNumber,
                                     engine::Color passengerColor, int layerSprite, LineMetro& line,
                                     int levelTrain) {
    _gameManager = GameManager::Instance();
    line_ = &line;
    SetSpeed();

    _passengerColor = passengerColor;
    const GameData& data = _gameManager->GameData();
    maxLoad = data.Seats();
    if (counter != nullptr) {
        counter->InitializationCounter(true, maxLoad, curLoad, data.SeatStage(), GetTrainColor(),
                                       passengerColor, layerSprite * 100);
    }

    _stations = st;
    // An empty list gives index 0, which is never read as a point because the position is skipped
    // here and Update returns early.
    currentStationNumber_ = std::clamp(currentStationNumber, 0, std::max(PointCount() - 1, 0));
    if (!_stations.empty()) {
        GetTransform().SetPosition(
            _stations[static_cast<std::size_t>(currentStationNumber_)]->Position());
    }

    StartRotation();
    CheckNextStation();

    // Set before SetTrainLevel, which otherwise would not pass the body colour to the counter.
    _initialized = true;
    SetTrainLevel(levelTrain);
}

// Without a manager the table length is unknown and any level becomes 0, so a level only sticks
// after InitializationTrain has set the manager.
void TrainMetro::SetTrainLevel(int level) {
    const int last =
        _gameManager != nullptr ? _gameManager->UpgradeTrainData().LevelCount() - 1 : 0;
    _trainLevel = std::clamp(level, 0, std::max(last, 0));
    if (_initialized && counter != nullptr) {
        counter->SetBodyColor(GetTrainColor());
    }
}

void TrainMetro::UpgradeTrainLevelToMax() {
    SetTrainLevel(_gameManager->UpgradeTrainData().LevelCount() - 1);
}

engine::Color TrainMetro::GetTrainColor() const {
    const GameManager* manager = _gameManager != nullptr ? _gameManager : GameManager::Instance();
    return manager->UpgradeTrainData().TrainColorAt(_trainLevel);
}

void TrainMetro::SetSpeed() {
    float speed = _gameManager->SpeedTrain();
    if (_trainLevel >= 1) {
        const float bonus =
            static_cast<float>(_gameManager->UpgradeTrainData().SpeedMultiplierAt(_trainLevel));
        // The multiplier is a percentage: a speed of 2 with a bonus of 25 gives 2.5. Level 0 runs
        // at the plain speed.
        speed = speed + speed * bonus / 100.0f;
    }
    _speed = speed;
}

void TrainMetro::Update() {
    if (_gameManager == nullptr || _gameManager->Pause() || _needToStop || _stations.empty()) {
        return;
    }
    SetSpeed();
    maxLoad = _gameManager->GameData().Seats();
    if (counter != nullptr) {
        counter->SetCounter(maxLoad, curLoad, GetTrainColor(), _passengerColor);
    }
    if (OnPoint(currentStationNumber_)) {
        // Set before the routine starts, so that Update doesn't start a second stop on the next
        // frame.
        _needToStop = true;
        StartRoutine(StopTrail());
        return;
    }
    engine::Transform& t = GetTransform();
    const engine::Vector3 target =
        _stations[static_cast<std::size_t>(currentStationNumber_)]->Position();
    t.SetPosition(engine::Vector3::MoveTowards(t.Position(), target,
                                               _speed * GetRuntime().Clock().DeltaTime()));
}

bool TrainMetro::OnPoint(int index) const {
    const engine::Vector3 target = _stations[static_cast<std::size_t>(index)]->Position();
    return (GetTransform().Position() - target).SqrMagnitude() < LineMetro::kSamePositionSqr;
}

void TrainMetro::StartRotation() {
    const int n = PointCount();
    if (n < 2) {
        return;
    }
    const int c = currentStationNumber_;
    // At the last point there is nothing ahead, so the train faces the point behind it.
    const Point* facing = _stations[static_cast<std::size_t>(c < n - 1 ? c + 1 : c - 1)];
    engine::Transform& t = GetTransform();
    const engine::Vector3 e = t.EulerAngles();
    t.SetEulerAngles({e.x, e.y, AngleTowards(t.Position(), facing->Position())});
}

// GoNextStation can call back into this method. Only the outermost call resets the record of tried
// directions and ends the choice; nested calls add to it, which bounds the recursion.
void TrainMetro::CheckNextStation() {
    const bool outermost = !choosing_;
    if (outermost) {
        choosing_ = true;
        triedDirections_ = 0;
    }
    triedDirections_ |= DirectionBit(forwardDirection);

    const int c = currentStationNumber_;
    const int n = PointCount();
    if (forwardDirection) {
        // Turns round at the end of the line or when the line reports nothing to reach ahead. At
        // point 4 of 5, the direction flips and GoBackward targets point 3.
        if (c == n - 1 || !line_->CheckNextStation(c + 1)) {
            forwardDirection = false;
            GoBackward();
        } else {
            GoForward();
        }
    } else {
        if (c == 0 || !line_->CheckNextStationBack(c - 1)) {
            forwardDirection = true;
            GoForward();
        } else {
            GoBackward();
        }
    }

    if (outermost) {
        choosing_ = false;
    }
}

void TrainMetro::GoBackward() {
    const int k = currentStationNumber_ - 1;
    if (k < 0 || !_stations[static_cast<std::size_t>(k)]->IsActive) {
        return;  // the adjacent point is closed: stay
    }
    // The scan passes over non-station points to check that an open station lies this way, but the
    // target is only the adjacent point. From 3, with plain points 2 and 1 and an open station 0,
    // the target is 2.
    for (int j = k; j >= 0; --j) {
        const Point* p = _stations[static_cast<std::size_t>(j)];
        if (!p->IsStation()) {
            continue;
        }
        if (p->IsActive) {
            currentStationNumber_ = k;
            break;
        }
        forwardDirection = true;
    }
    GoNextStation();
}

// The mirror of GoBackward, scanning towards the end of the line.
void TrainMetro::GoForward() {
    const int k = currentStationNumber_ + 1;
    const int n = PointCount();
    if (k >= n || !_stations[static_cast<std::size_t>(k)]->IsActive) {
        return;
    }
    for (int j = k; j < n; ++j) {
        const Point* p = _stations[static_cast<std::size_t>(j)];
        if (!p->IsStation()) {
            continue;
        }
        if (p->IsActive) {
            currentStationNumber_ = k;
            break;
        }
        forwardDirection = false;
    }
    GoNextStation();
}

void TrainMetro::GoNextStation() {
    if (OnPoint(currentStationNumber_)) {
        // The target did not change. Choosing again helps only in a direction not tried yet in
        // this choice; otherwise the choice would flip for ever, so the train stays put.
        if (choosing_ && (triedDirections_ & DirectionBit(forwardDirection)) != 0) {
            return;
        }
        CheckNextStation();
        return;
    }
    engine::Transform& t = GetTransform();
    const engine::Vector3 e = t.EulerAngles();
    const engine::Vector3 target =
        _stations[static_cast<std::size_t>(currentStationNumber_)]->Position();
    // Only the z angle turns towards the target; x and y keep their values.
    engine::Tweens(*this)
        .Rotate(t, {e.x, e.y, AngleTowards(t.Position(), target)}, kTurnTweenSeconds)
        .SetTarget(this);
}

engine::Routine TrainMetro::StopTrail() {
    // Fetched before CheckNextStation changes currentStationNumber_, so the rest of the stop keeps
    // working with the station the train stands at. A point that isn't a station is passed without
    // waiting.
    StationMetro* station = _stations[static_cast<std::size_t>(currentStationNumber_)]->AsStation();
    if (station == nullptr) {
        CheckNextStation();
        _needToStop = false;
        co_return;
    }
    co_await engine::WaitSeconds{kArriveSeconds};

    // Stops the station's passenger generator until TrainDeparture, so nobody joins the queue
    // while the train boards.
    station->TrainArrival();
    curLoad = 0;
    if (counter != nullptr) {
        counter->SetCounter(maxLoad, 0, GetTrainColor(), _passengerColor);
    }
    co_await engine::WaitSeconds{kUnloadSeconds};

    // The next point is chosen before boarding, so the turn plays during the wait that follows.
    CheckNextStation();
    co_await engine::WaitSeconds{kTurnWaitSeconds};

    if (counter != nullptr) {
        counter->SetElementsColor(station->GetPassengerColor());
    }
    int boarded = 0;
    // Passengers board one at a time, with a pause between them but none once the train is full.
    // With 3 waiting and 2 seats, two board after a single pause and one stays behind.
    while (station->CurPassenger() > 0) {
        station->PassengerMinus();
        ++curLoad;
        ++boarded;
        if (counter != nullptr) {
            counter->SetCounter(maxLoad, curLoad, GetTrainColor(), _passengerColor);
        }
        if (curLoad >= maxLoad) {
            break;
        }
        co_await engine::WaitSeconds{_gameManager->GameData().loadSpeed};
    }

    _gameManager->OnPayment(boarded, *station, line_);
    station->TrainDeparture();
    // Cleared last, since Update moves the train as soon as this is false.
    _needToStop = false;
}

// Only the counter is part of the copied object; the line, points and manager are assigned by
// InitializationTrain.
void TrainMetro::RemapReferences(const engine::CloneMap& map) {
    map.Remap(counter);
}

}  // namespace game
