// UpgradeStationData — the read-only per-level table of stations.
//
// A station's level L runs from 0 to N − 1, N = length of `StationUpgradeMultiplier` (2..10, as
// levels are saved as one digit). The other arrays hold at least N entries. The `...At` look-ups
// clamp the index into the array, so a corrupt saved level never reads outside the table.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class UpgradeStationData {
public:
    static constexpr int kMinLevels = 2;
    static constexpr int kMaxLevels = 10;

    UpgradeStationData() = default;
    UpgradeStationData(std::vector<int> stationUpgradeMultiplier,
                       std::vector<engine::Color> passengerColor,
                       std::vector<int> basicIncomeMultiplier, std::vector<float> stationScale);

    /// Entry L + 1: price of raising a station from L to L + 1, as a multiple of its price.
    std::span<const int> StationUpgradeMultiplier() const { return stationUpgradeMultiplier_; }
    /// Entry L: colour of a level-L station's passengers.
    std::span<const engine::Color> PassengerColor() const { return passengerColor_; }
    /// Entry L: income bonus in percent for passengers boarded at a level-L station (L >= 1).
    std::span<const int> BasicIncomeMultiplier() const { return basicIncomeMultiplier_; }
    /// Entry L: uniform map scale of a level-L station.
    std::span<const float> StationScale() const { return stationScale_; }

    /// N, the number of station levels.
    int LevelCount() const { return static_cast<int>(stationUpgradeMultiplier_.size()); }
    int UpgradeMultiplierAt(int index) const;
    engine::Color PassengerColorAt(int level) const;
    int BasicIncomeAt(int level) const;
    float StationScaleAt(int level) const;

    /// The first rule of the table that is broken ("StationScale: 3 entries, needs 5"), or "".
    std::string Problem() const;

private:
    std::vector<int> stationUpgradeMultiplier_;
    std::vector<engine::Color> passengerColor_;
    std::vector<int> basicIncomeMultiplier_;
    std::vector<float> stationScale_;
};

}  // namespace game
