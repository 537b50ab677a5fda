/*
 * Reads the income upgrade's price from GD; money equal to the price is enough to start, and
 * without GD the step does not start.
 */
#include "game/tutorial/UpgradeCostStep.h"

#include "game/metro/GameData.h"

namespace game {

bool UpgradeCostStep::CanStart() {
    return GD != nullptr && GD->Money() >= GD->costUpCurrentPrice;
}

double UpgradeCostStep::UpgradePrice() const {
    return GD != nullptr ? GD->costUpCurrentPrice : 0.0;
}

}  // namespace game
