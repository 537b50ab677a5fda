// The one table of GameData's fields, against what else names them.
#include "game/progress/SavedGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/MemoryPreferences.h"
#include "game/metro/GameData.h"

namespace game {
namespace {

TEST(SavedGlobalsTest, TheTableHoldsEveryFieldTheTuningAssetNamesInItsOrder) {
    // The asset names every field of the record but the computed progress; a field added to
    // GameData and the asset but not to the table would never be saved.
    std::ifstream file(RUSHLINE_SOURCE_DIR "/assets/tuning/GameData.json");
    const auto asset = nlohmann::ordered_json::parse(file);
    std::vector<std::string> names;
    for (const auto& item : asset.items()) {
        names.push_back(item.key());
    }
    names.push_back("_currentLevelProgress");
    const auto fields = SavedGlobals::Fields();
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), names);
}

TEST(SavedGlobalsTest, FieldsAreReadAndWrittenInTheirOwnType) {
    GameData data;
    EXPECT_TRUE(SavedGlobals::Set("costProgression", data, SavedGlobals::Value(1.25f)));
    EXPECT_EQ(data.costProgression, 1.25f);
    EXPECT_EQ(SavedGlobals::Get("costProgression", data), SavedGlobals::Value(1.25f));
    EXPECT_TRUE(SavedGlobals::Set("lastSessionDate", data, SavedGlobals::Value("2027-01-15")));
    EXPECT_EQ(data.lastSessionDate, "2027-01-15");

    // Another type, or a name the record does not have, changes nothing.
    EXPECT_FALSE(SavedGlobals::Set("costProgression", data, SavedGlobals::Value(2.5)));
    EXPECT_FALSE(SavedGlobals::Set("MetroLevel", data, SavedGlobals::Value(3.0f)));
    EXPECT_FALSE(SavedGlobals::Set("money", data, SavedGlobals::Value(5.0)));
    EXPECT_EQ(data.costProgression, 1.25f);
    EXPECT_EQ(data.MetroLevel, 1);
    EXPECT_FALSE(SavedGlobals::Get("money", data).has_value()) << "the field is _money";
}

TEST(SavedGlobalsTest, PropertiesGoThroughTheirSetters) {
    GameData data;
    int money = 0, progress = 0;
    auto a = data.MoneyChanged.Subscribe([&](double) { ++money; });
    auto b = data.CurrentLevelProgressChanged.Subscribe([&] { ++progress; });
    EXPECT_TRUE(SavedGlobals::Set("_money", data, SavedGlobals::Value(42.0)));
    EXPECT_TRUE(SavedGlobals::Set("_currentLevelProgress", data, SavedGlobals::Value(0.5f)));
    EXPECT_EQ(data.Money(), 42.0);
    EXPECT_EQ(data.CurrentLevelProgress(), 0.5f);
    EXPECT_EQ(money, 1);
    EXPECT_EQ(progress, 1);
}

TEST(SavedGlobalsTest, OnlyTheGlobalKeysAreSavedUnderTheirKeys) {
    const auto keys = SavedGlobals::Keys();
    const auto has = [&](std::string_view key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    EXPECT_TRUE(has("money"));
    EXPECT_TRUE(has("maxMoneyPerSec"));
    for (const char* notAKey :
         {"_money", "speedTrainMax", "curLevelIndex", "_currentLevelProgress"}) {
        EXPECT_FALSE(has(notAKey)) << notAKey;
    }
}

TEST(SavedGlobalsTest, AMissingCurrentValueStartsAtTheBaseLoadedBeforeIt) {
    // A save from before a current value was kept: the base is read first, so the current
    // value takes the player's base, not the fresh game's.
    engine::MemoryPreferences store;
    store.SetFloat("speedTrainBase", 0.75f);
    store.SetString("maxOfflineSecBase", "20000");
    store.SetFloat("maxPercentOfflineBase", 0.25f);
    store.SetString("offlineUpBasePrice", "321");
    GameData data;
    SavedGlobals::Load(SavedValueReader(&store), data, "2027-01-15T08:00:00Z");
    EXPECT_EQ(data.speedTrainCurrent, 0.75f);
    EXPECT_EQ(data.maxOfflineSecCurrent, 20000.0);
    EXPECT_EQ(data.maxPercentOfflineCurrent, 0.25f);
    EXPECT_EQ(data.offlineUpCurPrice, 321.0);
    EXPECT_EQ(data.lastSessionDate, "2027-01-15T08:00:00Z");
}

}  // namespace
}  // namespace game
