/*
 * Holds the four per-level arrays of the station table and answers single-level look-ups through
 * TableLookup. The constructor takes the arrays as they come; Problem() is the separate step that
 * compares their lengths and tells whether they fit together.
 */
#include "game/metro/UpgradeStationData.h"

#include "game/metro/TableLookup.h"

namespace game {

UpgradeStationData::UpgradeStationData(std::vector<int> stationUpgradeMultiplier,
                                       std::vector<engine::Color> passengerColor,
                                       std::vector<int> basicIncomeMultiplier,
                                       std::vector<float> stationScale)
    : stationUpgradeMultiplier_(std::move(stationUpgradeMultiplier)),
      passengerColor_(std::move(passengerColor)),
      basicIncomeMultiplier_(std::move(basicIncomeMultiplier)),
      stationScale_(std::move(stationScale)) {}

int UpgradeStationData::UpgradeMultiplierAt(int index) const {
    return TableLookup::At<int>(stationUpgradeMultiplier_, index, 0);
}

engine::Color UpgradeStationData::PassengerColorAt(int level) const {
    return TableLookup::At<engine::Color>(passengerColor_, level, engine::Color::White());
}

int UpgradeStationData::BasicIncomeAt(int level) const {
    return TableLookup::At<int>(basicIncomeMultiplier_, level, 0);
}

// Passes 1.0f, the neutral scale, as the fallback, where the integer look-ups pass 0.
float UpgradeStationData::StationScaleAt(int level) const {
    return TableLookup::At<float>(stationScale_, level, 1.0f);
}

std::string UpgradeStationData::Problem() const {
    const int n = LevelCount();
    // The braced list is built in full before the loop starts, and the first non-empty message in
    // list order wins. The price array leads because its length n is the yardstick for the rest: 5
    // prices call for at least 5 colours, incomes and scales.
    for (std::string p : {
             TableLookup::LengthOutside("StationUpgradeMultiplier",
                                        stationUpgradeMultiplier_.size(), kMinLevels, kMaxLevels),
             TableLookup::TooShort("PassengerColor", passengerColor_.size(), n),
             TableLookup::TooShort("BasicIncomeMultiplier", basicIncomeMultiplier_.size(), n),
             TableLookup::TooShort("StationScale", stationScale_.size(), n),
         }) {
        if (!p.empty()) {
            return p;
        }
    }
    return {};
}

}  // namespace game
