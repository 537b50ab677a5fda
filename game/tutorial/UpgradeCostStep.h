// UpgradeCostStep — the income upgrade: starts once the player can pay for it, and ends when it
// is bought (GlobalUpgradeStep).
#pragma once

#include "game/tutorial/GlobalUpgradeStep.h"

namespace game {

class UpgradeCostStep : public GlobalUpgradeStep {
public:
    bool CanStart() override;
    /// `costUpCurrentPrice`.
    double UpgradePrice() const override;
};

}  // namespace game
