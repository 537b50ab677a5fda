/*
 * Keeps the three arrays of the train table and reads single entries from them through
 * TableLookup, with Problem() as the separate check of their lengths.
 */
#include "game/metro/UpgradeTrainData.h"

#include "game/metro/TableLookup.h"

namespace game {

UpgradeTrainData::UpgradeTrainData(std::vector<int> trainUpgradeMultiplier,
                                   std::vector<engine::Color> trainColor,
                                   std::vector<int> speedMultiplier)
    : trainUpgradeMultiplier_(std::move(trainUpgradeMultiplier)),
      trainColor_(std::move(trainColor)),
      speedMultiplier_(std::move(speedMultiplier)) {}

int UpgradeTrainData::UpgradeMultiplierAt(int index) const {
    return TableLookup::At<int>(trainUpgradeMultiplier_, index, 0);
}

engine::Color UpgradeTrainData::TrainColorAt(int level) const {
    return TableLookup::At<engine::Color>(trainColor_, level, engine::Color::White());
}

// Passes 0 as the fallback, which as a percentage means no speed bonus.
int UpgradeTrainData::SpeedMultiplierAt(int level) const {
    return TableLookup::At<int>(speedMultiplier_, level, 0);
}

std::string UpgradeTrainData::Problem() const {
    // The price array sets how long the other two must be: with 4 prices and 3 colours, TrainColor
    // is the first to be reported. Surplus entries are no problem.
    const int m = LevelCount();
    for (std::string p : {
             TableLookup::LengthOutside("TrainUpgradeMultiplier", trainUpgradeMultiplier_.size(),
                                        kMinLevels, kMaxLevels),
             TableLookup::TooShort("TrainColor", trainColor_.size(), m),
             TableLookup::TooShort("SpeedMultiplier", speedMultiplier_.size(), m),
         }) {
        if (!p.empty()) {
            return p;
        }
    }
    return {};
}

}  // namespace game
