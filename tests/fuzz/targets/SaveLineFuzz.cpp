// The strings a saved line is kept in, loaded into a small level and saved again.
//
// The level has three lines: "Red" (7 points: the two stations its map opens, open and closed
// plain points, closed stations), "Blue", which meets Red at one of the stations open from the
// start, and "Green", which meets Red at a closed one. The input is up to eighteen strings
// separated by newlines: the six keys of Red in save order (open flags, trains, station levels,
// prices, train levels, trains on the line), then Blue's, then Green's; keys after the last string
// are missing. Rules, after the load:
//  - the stations the map opens are still open, whatever the strings say;
//  - every station holds what play can give it: a level of the station table, trains only when
//    open, a train level of the train table, a price that is finite and not negative;
//  - what the loaded level saves, loaded into a fresh level and saved again, is the same save
//    and the same points: a save followed by a load changes nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/metro/StationMetro.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/support/SavedGameRules.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

using game::LineMetro;
using game::SaveAndLoad;
using game::StationMetro;

const char* const kLines[] = {"Red", "Blue", "Green"};

/// The small level on a store holding `saved`.
struct SmallLevel {
    explicit SmallLevel(const engine::PreferenceTable& saved)
        : game(std::make_unique<engine::MemoryPreferences>(saved)) {
        game::Level* level = game.AddLevel("Test");
        red = game.AddLine(*level, kLines[0], "SPSpsss");
        blue = game.AddLine(*level, kLines[1], "s*pPs", progress_test::MiniGame::Station(*red, 2));
        green = game.AddLine(*level, kLines[2], "ps*s", progress_test::MiniGame::Station(*red, 5));
    }

    std::vector<LineMetro*> Lines() const { return {red, blue, green}; }

    progress_test::MiniGame game;
    LineMetro* red = nullptr;
    LineMetro* blue = nullptr;
    LineMetro* green = nullptr;
};

engine::PreferenceTable SavedLines(std::string_view input) {
    std::vector<std::string> keys;
    for (const char* line : kLines) {
        for (const std::string& key : SaveAndLoad::LineKeys(line)) {
            keys.push_back(key);
        }
        keys.push_back(SaveAndLoad::TrainsOnLineKey(line));
    }
    engine::PreferenceTable saved;
    std::size_t start = 0;
    for (const std::string& key : keys) {
        if (start > input.size()) {
            break;
        }
        const std::size_t end = std::min(input.find('\n', start), input.size());
        saved[key] = std::string(input.substr(start, end - start));
        start = end + 1;
    }
    return saved;
}

void CheckStations(const SmallLevel& level) {
    for (const LineMetro* line : level.Lines()) {
        for (const game::Point* point : line->points) {
            if (const StationMetro* s = point->AsStation()) {
                fuzz::CheckLoadedStation(*s, level.game.stationTable.LevelCount(),
                                         level.game.trainTable.LevelCount());
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    engine::PreferenceTable saved;
    std::vector<fuzz::PointState> points;
    {  // one game manager at a time: a second one would be a duplicate and destroy itself
        SmallLevel first(SavedLines(input));
        first.game.save->LoadGame();
        FUZZ_EXPECT(first.red->points[0]->IsActive && first.red->points[2]->IsActive,
                    "a station the map opens was closed by the save");
        CheckStations(first);
        first.game.save->SaveLevel();
        saved = first.game.Memory().Durable();
        points = fuzz::PointStates(first.Lines());
    }
    SmallLevel second(saved);
    second.game.save->LoadGame();
    FUZZ_EXPECT(fuzz::PointStates(second.Lines()) == points,
                "a save loaded again gives other points");
    second.game.save->SaveLevel();
    const engine::PreferenceTable again = second.game.Memory().Durable();
    FUZZ_EXPECT(fuzz::SameTable(again, saved),
                "a save loaded and saved again differs:" + fuzz::Differences(saved, again));
    return 0;
}
