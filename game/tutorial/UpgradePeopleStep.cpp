/*
 * Reads the opening price, the seats price and the money from GD; 225 passes the opening gate and
 * 150 does not.
 */
#include "game/tutorial/UpgradePeopleStep.h"

#include "game/metro/GameData.h"

namespace game {

bool UpgradePeopleStep::CanStart() {
    return GD != nullptr && GD->openStationCurrentPrice > kOpeningPriceAbove &&
           GD->Money() >= GD->metroUpCurrentPrice;
}

double UpgradePeopleStep::UpgradePrice() const {
    return GD != nullptr ? GD->metroUpCurrentPrice : 0.0;
}

}  // namespace game
