// UpgradePeopleStep — the seats upgrade: starts once two stations have been bought (the opening
// price is above kOpeningPriceAbove: 100, 150, then 225 with the save's defaults) and the player
// can pay for it; ends when it is bought (GlobalUpgradeStep).
#pragma once

#include "game/tutorial/GlobalUpgradeStep.h"

namespace game {

class UpgradePeopleStep : public GlobalUpgradeStep {
public:
    static constexpr double kOpeningPriceAbove = 220.0;

    bool CanStart() override;
    /// `metroUpCurrentPrice`.
    double UpgradePrice() const override;
};

}  // namespace game
