/*
 * Keeps one closed station on offer and sells it. A random choice among the stations the lines
 * report becomes the offer; buying charges the money, raises the price, starts the station's
 * activation and picks the next one. When no candidate is found the offer stays empty until
 * RetryChoice finds one.
 */
#include "game/economy/StationsController.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/Point.h"
#include "game/metro/Rounding.h"
#include "game/metro/StationMetro.h"

namespace game {

StationsController::StationsController(GameManager& manager)
    : _gameManager(&manager), _gameData(&manager.GameData()) {
    // Makes the first offer at once, so the manager's level should be in place by now; without one
    // the offer stays empty.
    SetNextStation();
}

void StationsController::SetNextToBuyStation(StationMetro* station) {
    _nextToBuyStation = engine::Ref<StationMetro>(station);
    // Clearing the offer raises no event, so listeners hear only of real stations.
    if (station != nullptr) {
        NextToBuyStationChanged.Raise();
    }
}

void StationsController::SetNextStation() {
    // Cleared first so that each early return below leaves no stale offer.
    SetNextToBuyStation(nullptr);
    Level* level = _gameManager->CurrentLevel();
    if (level == nullptr) {
        return;
    }
    std::vector<StationMetro*> candidates;
    for (LineMetro* line : level->LinesMetro()) {
        for (StationMetro* station : line->RefreshLine()) {
            candidates.push_back(station);
        }
    }
    if (candidates.empty()) {
        return;
    }
    const int count = static_cast<int>(candidates.size());
    const int i = _gameManager->GetRuntime().Rng().Range(0, count);
    StationMetro* chosen = candidates[static_cast<std::size_t>(i)];
    SetNextToBuyStation(chosen);
    chosen->GetGameObject().SetActive(true);
    chosen->PerspectiveShow();
}

void StationsController::BuySelectedStation(bool force) {
    if (NextToBuyStation() == nullptr) {
        return;
    }
    // Kept in a local because the stored price is raised before the activation, which needs the
    // price of this purchase.
    const double price = _gameData->openStationCurrentPrice;
    if (!force && _gameData->Money() < price) {
        return;
    }
    if (!force) {
        _gameData->SetMoney(_gameData->Money() - price);
    }
    // A forced purchase takes no money but still raises the price and the count: 100 with a
    // progression of 1.25 becomes 125.
    _gameData->openStationCurrentPrice =
        Rounding::AwayFromZero(price * _gameData->openStationProgression, 0);
    _gameData->openedStationsCount += 1;
    ActivationPerspectiveStation(price);
    trackStationOpened();
}

bool StationsController::RetryChoice() {
    Level* level = _gameManager->CurrentLevel();
    if (NextToBuyStation() != nullptr || level == nullptr || _gameManager->Pause()) {
        return false;
    }
    bool closedStation = false;
    for (const LineMetro* line : level->LinesMetro()) {
        for (const Point* point : line->Points()) {
            closedStation = closedStation || (point->IsStation() && !point->IsActive);
        }
    }
    // Without a closed station a new search is pointless, so the lines are not refreshed.
    if (!closedStation) {
        return false;
    }
    SetNextStation();
    return NextToBuyStation() != nullptr;
}

void StationsController::ActivationPerspectiveStation(double stationPrice) {
    if (StationMetro* station = NextToBuyStation()) {
        station->ActivationStart(stationPrice);
    }
    // Must follow the activation, since it replaces the station on offer.
    SetNextStation();
}

}  // namespace game
