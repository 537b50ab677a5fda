// A whole saved table (SavedTableText) loaded by the real game scene — all shipped levels built
// from their maps, the shipped tuning, the economy and progression parts — from a memory store,
// played for two frames (the level makes its trains) and saved. Building the scene costs
// milliseconds, so this target runs far fewer inputs a second than the others; SaveTableFuzz runs
// the same loads without the scene around them. Rules:
//  - every number the save holds is loaded inside its domain (finite, within what play reaches),
//    the tutorial step is not negative and the level index names a level;
//  - the stations a level's map opens are open, so no save can leave a level without income;
//  - every train runs on a line of its station, at a level of the train table, and only open
//    stations have trains;
//  - that save, loaded by a fresh game scene and saved again, gives the same stations, trains and
//    lines and the same table: a save followed by a load changes nothing (no train appears, no
//    level or price moves, nothing is lost).
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/support/SavedGameRules.h"
#include "tests/fuzz/support/SavedTableText.h"
#include "tests/game/progress/PlayedGame.h"

namespace {

using progress_test::PlayedGame;

constexpr std::uint64_t kSeed = 3;

/// The stations each level's map opens, by level index: what a fresh game has open.
const std::map<int, std::set<std::string>>& OpenAtStart() {
    static const std::map<int, std::set<std::string>> open = [] {
        std::map<int, std::set<std::string>> byLevel;
        for (int index = 0;; ++index) {
            PlayedGame fresh(index, {}, kSeed);
            if (fresh.Data().curLevelIndex != index) {
                break;  // past the last level
            }
            for (game::StationMetro* s : fresh.AllStations()) {
                if (s->IsActive) {
                    byLevel[index].insert(progress_test::NameOf(*s));
                }
            }
        }
        return byLevel;
    }();
    return open;
}

void CheckNetwork(PlayedGame& game) {
    const std::set<std::string>& mustBeOpen = OpenAtStart().at(game.Data().curLevelIndex);
    const game::GameManager& manager = *game::GameManager::Instance();
    const int trainLevels = manager.UpgradeTrainData().LevelCount();
    for (game::StationMetro* s : game.AllStations()) {
        const std::string name = progress_test::NameOf(*s);
        FUZZ_EXPECT(s->IsActive || !mustBeOpen.contains(name),
                    "station " + name + ", which the map opens, is closed");
        fuzz::CheckLoadedStation(*s, manager.UpgradeStationData().LevelCount(), trainLevels);
        FUZZ_EXPECT(s->IsActive || s->Trains().empty(), "trains at closed station " + name);
        for (const game::TrainMetro* train : s->Trains()) {
            const auto& lines = train->Line()->points;
            FUZZ_EXPECT(std::find(lines.begin(), lines.end(), s) != lines.end(),
                        "a train of " + name + " runs on a line without it");
            FUZZ_EXPECT(train->TrainLevel() >= 0 && train->TrainLevel() < trainLevels,
                        "a train of " + name + " outside the train table");
        }
    }
}

engine::PreferenceTable Saved(PlayedGame& game) {
    game.harness.Rt().FindComponent<game::SaveAndLoad>()->SaveLevel();
    return game.harness.SavedPreferences();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    OpenAtStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::PreferenceTable table =
        fuzz::ReadSavedTable(std::string_view(reinterpret_cast<const char*>(data), size));
    engine::PreferenceTable saved;
    progress_test::Picture picture;
    {
        PlayedGame first(0, table, kSeed);
        fuzz::CheckLoadedGlobals(first.Data(), static_cast<int>(OpenAtStart().size()));
        CheckNetwork(first);
        picture = first.Look();
        saved = Saved(first);
    }
    PlayedGame second(0, saved, kSeed);
    const progress_test::Picture again = second.Look();
    FUZZ_EXPECT(again.stations == picture.stations, "a save loaded again has other stations");
    FUZZ_EXPECT(again.trains == picture.trains, "a save loaded again has other trains");
    const engine::PreferenceTable resaved = Saved(second);
    FUZZ_EXPECT(fuzz::SameTable(resaved, saved),
                "a save loaded and saved again differs:" + fuzz::Differences(saved, resaved));
    return 0;
}
