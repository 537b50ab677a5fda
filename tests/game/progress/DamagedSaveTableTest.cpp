// Every key of a played game's save, damaged with each entry of a table of bad values, loaded
// into the real game scene and played on. In the dev build the sanitizers stop the test at the
// first overflow or bad access, so passing means none happened. For each case: every loaded
// number is inside its domain, before and after play, and every key outside the damaged one (or
// its line) is written back exactly as it was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Assets.h"
#include "game/metro/GameData.h"
#include "game/progress/SaveAndLoad.h"
#include "game/progress/SavedGlobals.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/LevelMap.h"
#include "tests/game/progress/PlayedGame.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

using progress_test::PlayedGame;

struct Bad {
    const char* what;
    engine::PreferenceValue value;
};

const std::vector<Bad>& BadValues() {
    static const std::vector<Bad> bad = {
        {"negative", std::string("-1")},
        {"negative, huge", std::string("-1e308")},
        {"NaN", std::string("nan")},
        {"NaN, upper case", std::string("NaN")},
        {"infinite", std::string("inf")},
        {"infinite, negative", std::string("-inf")},
        {"beyond a double", std::string("1e400")},
        {"beyond an int", std::string("2147483648")},
        {"four hundred digits", std::string(400, '9')},
        {"not a number", std::string("abc")},
        {"empty", std::string()},
        {"a comma for a point", std::string("1,5")},
        {"spaces around", std::string(" 5 ")},
        {"hexadecimal", std::string("0x10")},
        {"a full-width digit", std::string("\xEF\xBC\x91")},
        {"a currency sign", std::string("12\xE2\x82\xAC")},
        {"not UTF-8", std::string("\xFF\xFE")},
        {"too short for a line", std::string("1")},
        {"too long for a line", std::string(60, '1')},
        {"slashes only", std::string("/////")},
        {"digits beyond every table", std::string(30, '9')},
        {"an int, negative", -1},
        {"an int, the lowest", std::numeric_limits<int>::min()},
        {"an int, the highest", std::numeric_limits<int>::max()},
        {"a float, NaN", std::numeric_limits<float>::quiet_NaN()},
        {"a float, infinite", std::numeric_limits<float>::infinity()},
        {"a float, negative infinite", -std::numeric_limits<float>::infinity()},
        {"a float, negative", -1.0f},
        {"a float, the highest", std::numeric_limits<float>::max()},
    };
    return bad;
}

/// The save of a player some way into the first level: stations, seats, trains at interchanges.
const engine::PreferenceTable& PlayedSave() {
    static const engine::PreferenceTable saved = [] {
        PlayedGame game(0, {}, 3);
        game.Play(5, 1);
        game.harness.Rt().SendApplicationQuit();
        return game.harness.SavedPreferences();
    }();
    return saved;
}

LevelMap Harbour() {
    return LevelMap::Read(engine::Assets::ReadJson("levels/harbour"));
}

/// The scene names a line's object "Line " and its name in the map.
std::string SavedName(const LevelMap::Line& line) {
    return "Line " + line.name;
}

std::vector<std::string> KeysOfLine(const LevelMap::Line& line) {
    std::vector<std::string> keys;
    for (const std::string& key : SaveAndLoad::LineKeys(SavedName(line))) {
        keys.push_back(key);
    }
    keys.push_back(SaveAndLoad::TrainsOnLineKey(SavedName(line)));
    return keys;
}

bool ShareAStation(const LevelMap::Line& a, const LevelMap::Line& b) {
    for (const LevelMap::Point& p : a.points) {
        for (const LevelMap::Point& q : b.points) {
            if (p.IsStation() && q.IsStation() && p.station == q.station) {
                return true;
            }
        }
    }
    return false;
}

/// The keys that may change with `key`: a line key takes its line's keys and those of the lines
/// that share a station with it (an interchange is one station, written by each of its lines);
/// a base price takes the current price it raises.
std::set<std::string> GroupOf(const std::string& key) {
    const LevelMap map = Harbour();
    for (const LevelMap::Line& line : map.lines) {
        const std::vector<std::string> own = KeysOfLine(line);
        if (std::find(own.begin(), own.end(), key) == own.end()) {
            continue;
        }
        std::set<std::string> group;
        for (const LevelMap::Line& other : map.lines) {
            if (&other == &line || ShareAStation(line, other)) {
                for (const std::string& k : KeysOfLine(other)) {
                    group.insert(k);
                }
            }
        }
        return group;
    }
    for (const auto& [base, current] : {std::pair{"costBase", "costCurrent"},
                                        {"costUpBasePrice", "costUpCurrentPrice"},
                                        {"speedTrainBase", "speedTrainCurrent"},
                                        {"speedUpBasePrice", "speedUpCurrentPrice"},
                                        {"metroUpBasePrice", "metroUpCurrentPrice"},
                                        {"openStationBasePrice", "openStationCurrentPrice"}}) {
        if (key == base) {
            return {key, current};
        }
    }
    return {key};
}

void ExpectInDomain(const GameData& data, const char* when) {
    for (std::string_view key : SaveAndLoad::GlobalKeys()) {
        const auto domain = SavedGlobals::DomainOf(key);
        if (domain) {
            EXPECT_TRUE(domain->Contains(*SavedGlobals::ValueOf(key, data)))
                << when << ": " << key << " = " << *SavedGlobals::ValueOf(key, data);
        }
    }
    EXPECT_GE(TutorialProgress::CurrentStep(), 0) << when;
    EXPECT_GE(data.curLevelIndex, 0) << when;
    EXPECT_LT(data.curLevelIndex, 5) << when;
}

class DamagedSaveTableTest : public testing::TestWithParam<std::string> {};

TEST_P(DamagedSaveTableTest, EachBadValueFallsBackAloneAndThePlayGoesOn) {
    const std::string& key = GetParam();
    const engine::PreferenceTable& good = PlayedSave();
    ASSERT_TRUE(good.contains(key)) << "the game no longer saves this key";
    const std::set<std::string> group = GroupOf(key);
    for (const Bad& bad : BadValues()) {
        SCOPED_TRACE(key + ", " + bad.what);
        engine::PreferenceTable damaged = good;
        damaged[key] = bad.value;
        progress_test::ErrorLines errors;  // the reports, kept off the test's output
        PlayedGame game(0, damaged, 5);
        ExpectInDomain(game.Data(), "loaded");

        game.harness.Rt().FindComponent<SaveAndLoad>()->SaveLevel();
        const engine::PreferenceTable& written = game.harness.SavedPreferences();
        for (const auto& [k, value] : good) {
            // The estimate is worked out again from the trains at every start.
            if (!group.contains(k) && k != "maxMoneyPerSec") {
                ASSERT_TRUE(written.contains(k)) << k;
                EXPECT_EQ(written.at(k), value) << k;
            }
        }
        game.harness.RunSeconds(1.2);  // payments and the estimate on the loaded values
        game.Play(0, 2);
        ExpectInDomain(game.Data(), "played");
    }
}

/// Every key the game saves on the first level: the globals, then the six of each line.
std::vector<std::string> SavedKeys() {
    std::vector<std::string> keys = {"TutorialStep", "CurLevelIndex"};
    for (std::string_view key : SaveAndLoad::GlobalKeys()) {
        keys.emplace_back(key);
    }
    for (const LevelMap::Line& line : Harbour().lines) {
        for (const std::string& key : KeysOfLine(line)) {
            keys.push_back(key);
        }
    }
    return keys;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (const char c : info.param) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EverySavedKey, DamagedSaveTableTest, testing::ValuesIn(SavedKeys()),
                         TestName);

}  // namespace
}  // namespace game
