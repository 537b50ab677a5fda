// UpgradeTrainData — the read-only per-level table of trains.
//
// A train's level T runs from 0 to M − 1, M = length of `TrainUpgradeMultiplier` (2..10). Entry 0
// of that array is the price of buying a train, entry T + 1 the price of raising trains from T to
// T + 1, both as multiples of the station's purchase price. The other arrays hold at least M
// entries. The `...At` look-ups clamp the index into the array.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class UpgradeTrainData {
public:
    static constexpr int kMinLevels = 2;
    static constexpr int kMaxLevels = 10;

    UpgradeTrainData() = default;
    UpgradeTrainData(std::vector<int> trainUpgradeMultiplier, std::vector<engine::Color> trainColor,
                     std::vector<int> speedMultiplier);

    std::span<const int> TrainUpgradeMultiplier() const { return trainUpgradeMultiplier_; }
    /// Entry T: body colour of a level-T train.
    std::span<const engine::Color> TrainColor() const { return trainColor_; }
    /// Entry T: speed bonus in percent of a level-T train (T >= 1).
    std::span<const int> SpeedMultiplier() const { return speedMultiplier_; }

    /// M, the number of train levels.
    int LevelCount() const { return static_cast<int>(trainUpgradeMultiplier_.size()); }
    int UpgradeMultiplierAt(int index) const;
    engine::Color TrainColorAt(int level) const;
    int SpeedMultiplierAt(int level) const;

    /// The first rule of the table that is broken, or "".
    std::string Problem() const;

private:
    std::vector<int> trainUpgradeMultiplier_;
    std::vector<engine::Color> trainColor_;
    std::vector<int> speedMultiplier_;
};

}  // namespace game
