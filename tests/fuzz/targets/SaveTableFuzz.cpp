// A whole saved table (SavedTableText) through the game's load and save — SaveAndLoad on a memory
// store, with the shipped station and train tables — into the lines of every shipped level, made
// as plain points and stations without the rest of the scene (SaveSceneFuzz loads into the real
// scene, far more slowly). Rules:
//  - every number the save holds is loaded inside its domain (finite, within what play reaches),
//    the tutorial step is not negative and the level index names a level;
//  - the stations the level's map opens are open, so no save can leave a level without income;
//  - every station holds a level of the table, a finite price that is not negative, trains only
//    when open and at a level of the train table;
//  - that save, loaded into fresh levels and saved again, gives the same points and the same
//    table: a save followed by a load changes nothing.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/headless/Harness.h"
#include "game/metro/PointLine.h"
#include "game/scenes/LevelMap.h"
#include "game/scenes/SampleScene.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/support/SavedGameRules.h"
#include "tests/fuzz/support/SavedTableText.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

struct Shipped {
    std::vector<game::LevelMap> maps;
    game::UpgradeStationData stations;
    game::UpgradeTrainData trains;
};

const Shipped& ShippedContent() {
    static const Shipped shipped = [] {
        engine::Harness harness;
        const game::GameContext& context = game::SampleScene::EnsureContext(harness.Rt());
        game::SampleScene::LevelList levels =
            game::SampleScene::LoadLevels(&context.upgradeTrainData);
        FUZZ_EXPECT(levels.problems.empty(), "the shipped levels do not read");
        return Shipped{std::move(levels.maps), context.upgradeStationData,
                       context.upgradeTrainData};
    }();
    return shipped;
}

/// The shipped levels as the save sees them: a level per map and, for the level `filled` only
/// (the one the save loads), its stations (one object each, shared by the lines that list it)
/// and its lines of points, named as the scene names them. The other levels are empty, which
/// keeps each run to a few dozen objects: the save reads and writes the loaded level only.
class ShippedLevels {
public:
    ShippedLevels(const engine::PreferenceTable& saved, int filled)
        : game(std::make_unique<engine::MemoryPreferences>(saved)) {
        game.stationTable = ShippedContent().stations;
        game.trainTable = ShippedContent().trains;
        const std::vector<game::LevelMap>& maps = ShippedContent().maps;
        for (std::size_t i = 0; i < maps.size(); ++i) {
            Add(maps[i], static_cast<int>(i) == filled);
        }
    }

    /// The level a game on `saved` plays, as the load chooses it: the saved index when it is a
    /// whole number from 0, lowered to the last level. The run checks that the load agreed.
    static int LevelOf(const engine::PreferenceTable& saved) {
        const auto it = saved.find("CurLevelIndex");
        const int* index = it != saved.end() ? std::get_if<int>(&it->second) : nullptr;
        const int last = static_cast<int>(ShippedContent().maps.size()) - 1;
        return index != nullptr && *index >= 0 ? std::min(*index, last) : 0;
    }

    /// Every point of the level the save loaded.
    std::vector<fuzz::PointState> Points() const { return fuzz::PointStates(CurrentLevel().lines); }

    void CheckLoaded() const {
        fuzz::CheckLoadedGlobals(game.data, static_cast<int>(game.manager->levels.size()));
        const game::LevelMap& map =
            ShippedContent().maps[static_cast<std::size_t>(game.data.curLevelIndex)];
        const std::vector<game::StationMetro*>& stations =
            stations_[static_cast<std::size_t>(game.data.curLevelIndex)];
        for (std::size_t i = 0; i < stations.size(); ++i) {
            const game::StationMetro& s = *stations[i];
            FUZZ_EXPECT(s.IsActive || !map.stations[i].open,
                        "station " + map.stations[i].id + ", which the map opens, is closed");
            fuzz::CheckLoadedStation(s, game.stationTable.LevelCount(),
                                     game.trainTable.LevelCount());
        }
    }

    progress_test::MiniGame game;

private:
    const game::Level& CurrentLevel() const {
        return *game.manager->levels[static_cast<std::size_t>(game.data.curLevelIndex)];
    }

    void Add(const game::LevelMap& map, bool filled) {
        game::Level* level = game.AddLevel(map.name);
        std::vector<game::StationMetro*>& stations = stations_.emplace_back();
        if (!filled) {
            return;
        }
        for (const game::LevelMap::Station& entry : map.stations) {
            engine::GameObject* o = game.runtime.CreateObject(entry.id, &level->GetGameObject());
            auto* station = o->AddComponent<game::StationMetro>();
            station->IsActive = entry.open;
            station->TrainStartLevel = entry.trainStartLevel;
            stations.push_back(station);
        }
        for (const game::LevelMap::Line& entry : map.lines) {
            engine::GameObject* o =
                game.runtime.CreateObject("Line " + entry.name, &level->GetGameObject());
            auto* line = o->AddComponent<game::LineMetro>();
            line->levelManager = level;
            for (const game::LevelMap::Point& p : entry.points) {
                if (p.IsStation()) {
                    line->points.push_back(stations[static_cast<std::size_t>(p.station)]);
                    continue;
                }
                auto* point =
                    game.runtime.CreateObject("Point", o)->AddComponent<game::PointLine>();
                point->IsActive = p.open;
                line->points.push_back(point);
            }
            level->lines.push_back(line);
        }
    }

    std::vector<std::vector<game::StationMetro*>> stations_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    ShippedContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::PreferenceTable table =
        fuzz::ReadSavedTable(std::string_view(reinterpret_cast<const char*>(data), size));
    engine::PreferenceTable saved;
    std::vector<fuzz::PointState> points;
    const int level = ShippedLevels::LevelOf(table);
    {  // one game manager at a time: a second one would be a duplicate and destroy itself
        ShippedLevels first(table, level);
        first.game.save->LoadGame();
        FUZZ_EXPECT(first.game.data.curLevelIndex == level,
                    "the load chose level " + std::to_string(first.game.data.curLevelIndex) +
                        ", this target filled level " + std::to_string(level));
        first.CheckLoaded();
        first.game.save->SaveLevel();
        saved = first.game.Memory().Durable();
        points = first.Points();
    }
    ShippedLevels second(saved, level);
    second.game.save->LoadGame();
    FUZZ_EXPECT(second.Points() == points, "a save loaded again gives other points");
    second.game.save->SaveLevel();
    const engine::PreferenceTable again = second.game.Memory().Durable();
    FUZZ_EXPECT(fuzz::SameTable(again, saved),
                "a save loaded and saved again differs:" + fuzz::Differences(saved, again));
    return 0;
}
