// SavedGameRules — what a loaded save must hold, checked by the saved-table fuzz targets.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/metro/GameData.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/progress/SaveAndLoad.h"
#include "game/progress/SavedGlobals.h"
#include "game/progress/TutorialProgress.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/support/TableComparison.h"

namespace fuzz {

/// Every global of the save inside its domain, the tutorial step not negative, the level index
/// one of `levelCount` levels.
inline void CheckLoadedGlobals(const game::GameData& data, int levelCount) {
    for (std::string_view key : game::SaveAndLoad::GlobalKeys()) {
        if (const auto domain = game::SavedGlobals::DomainOf(key)) {
            const double value = *game::SavedGlobals::ValueOf(key, data);
            FUZZ_EXPECT(domain->Contains(value),
                        std::string(key) + " loaded outside its domain: " + std::to_string(value));
        }
    }
    FUZZ_EXPECT(game::TutorialProgress::CurrentStep() >= 0, "a negative tutorial step");
    FUZZ_EXPECT(data.curLevelIndex >= 0 && data.curLevelIndex < levelCount,
                "a level index past the levels: " + std::to_string(data.curLevelIndex));
}

/// A station as play can leave it: a level of the station table, a price that is finite and not
/// negative, trains only when open and at a level of the train table.
inline void CheckLoadedStation(const game::StationMetro& s, int stationLevels, int trainLevels) {
    const std::string name = s.GetGameObject().Name();
    FUZZ_EXPECT(s.StationLevel() >= 0 && s.StationLevel() < stationLevels,
                "station " + name + " at a level outside the table");
    FUZZ_EXPECT(std::isfinite(s.StationPrice()) && s.StationPrice() >= 0.0,
                "station " + name + " with a price that is negative or not a number");
    FUZZ_EXPECT(!s.IsActiveTrain() || s.IsActive, "trains at closed station " + name);
    FUZZ_EXPECT(!s.IsActiveTrain() || (s.TrainStartLevel >= 0 && s.TrainStartLevel < trainLevels),
                "station " + name + " with trains outside the train table");
}

/// One point as the save sees it: open, station level, price, trains, train level.
using PointState = std::tuple<bool, int, double, bool, int>;

inline std::vector<PointState> PointStates(const std::vector<game::LineMetro*>& lines) {
    std::vector<PointState> points;
    for (const game::LineMetro* line : lines) {
        for (const game::Point* point : line->points) {
            const game::StationMetro* s = point->AsStation();
            points.emplace_back(point->IsActive, s ? s->StationLevel() : 0,
                                s ? s->StationPrice() : 0.0, s && s->IsActiveTrain(),
                                s ? s->TrainStartLevel : 0);
        }
    }
    return points;
}

}  // namespace fuzz
