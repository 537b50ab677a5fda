#include "game/scenes/ContentValidator.h"

#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "engine/assets/Assets.h"

namespace game {
namespace {

using nlohmann::json;
using test::ContentFiles;
using test::ValidLevel;

std::string Joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems) {
        all += p + "\n";
    }
    return all;
}

TEST(ContentValidatorTest, TheShippedContentIsValid) {
    engine::Assets::SetRoot(std::filesystem::path(RUSHLINE_SOURCE_DIR) / "assets");
    EXPECT_EQ(Joined(ContentValidator::ValidateAssetRoot()), "");
    EXPECT_EQ(Joined(ContentValidator::ValidatePaths(
                  {std::filesystem::path(RUSHLINE_SOURCE_DIR) / "assets"})),
              "");
    engine::Assets::SetRoot(std::nullopt);
}

TEST(ContentValidatorTest, BrokenLevelsAreReportedWithFileAndField) {
    struct Case {
        const char* what;
        json patch;  // JSON patch applied to the valid level
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"one point",
         json::parse(
             R"([{"op":"remove","path":"/lines/1/points/2"},{"op":"remove","path":"/lines/1/points/1"}])"),
         "level.json: lines[1].points: 1 points; a line needs at least 2"},
        {"three open", json::parse(R"([{"op":"add","path":"/stations/2/open","value":true}])"),
         "level.json: stations: 3 stations open at the start; exactly 2 must be"},
        {"one open", json::parse(R"([{"op":"replace","path":"/stations/1/open","value":false}])"),
         "level.json: stations: 1 stations open at the start; exactly 2 must be"},
        {"open apart",
         json::parse(
             R"([{"op":"replace","path":"/stations/1/open","value":false},{"op":"add","path":"/stations/2/open","value":true}])"),
         "level.json: stations: the two open stations share no line, so no train could run"},
        {"unknown id",
         json::parse(R"([{"op":"replace","path":"/lines/1/points/2/station","value":"Four"}])"),
         "level.json: lines[1].points[2].station: no station with id \"Four\" in \"stations\""},
        {"bad colour", json::parse(R"([{"op":"replace","path":"/lines/0/color","value":"red"}])"),
         "level.json: lines[0].color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"red\""},
        {"missing x", json::parse(R"([{"op":"remove","path":"/stations/0/x"}])"),
         "level.json: stations[0].x"},
        {"typo", json::parse(R"([{"op":"add","path":"/stations/0/opne","value":true}])"),
         "level.json: stations[0].opne: unknown member"},
        {"on no line",
         json::parse(R"([{"op":"add","path":"/stations/-","value":{"id":"Lost","x":9,"y":9}}])"),
         "level.json: stations[3]: station \"Lost\" is on no line"},
        {"twice on a line",
         json::parse(R"([{"op":"add","path":"/lines/0/points/-","value":{"station":"One"}}])"),
         "level.json: lines[0].points[3]: station \"One\" is already on this line"},
        {"duplicate id", json::parse(R"([{"op":"replace","path":"/stations/2/id","value":"Two"}])"),
         "level.json: stations[2].id: the id \"Two\" is used twice"},
        {"same place", json::parse(R"([{"op":"replace","path":"/lines/0/points/1/x","value":0}])"),
         "level.json: lines[0].points[1]: at the same position as the point before it"},
        {"interval",
         json::parse(R"([{"op":"replace","path":"/stations/2/multiStationIndex","value":0}])"),
         "level.json: stations[2].multiStationIndex: must be above 0"},
        {"train level",
         json::parse(R"([{"op":"add","path":"/stations/0/trainStartLevel","value":10}])"),
         "level.json: stations[0].trainStartLevel: must be 0 to 9"},
        {"camera", json::parse(R"([{"op":"replace","path":"/camera/bounds/width","value":0}])"),
         "level.json: camera.bounds: width and height must be above 0"},
        // B meets A at Two and C at Three; C, listed last, owns Three and reaches it first from
        // One, so B has Two and Three open and no train.
        {"interchange of another line",
         json::parse(
             R"([{"op":"add","path":"/lines/-","value":{"name":"T C","color":"#0000FF","points":[{"station":"Three"},{"station":"One"}]}}])"),
         "level.json: lines[1]: meets other lines at several stations, but \"Three\" belongs to "
         "lines[2] (the last line listing it)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContentFiles files;
        files.Write("levels/level.json", ValidLevel().patch(c.patch));
        const std::string report =
            Joined(ContentValidator::ValidatePaths({files.Root() / "levels"}));
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

TEST(ContentValidatorTest, LineNamesAreUniqueAcrossAllLevelsAndTrainLevelsFollowTheTable) {
    ContentFiles files;
    files.Write("levels/first.json", ValidLevel("Shared"));
    files.Write("levels/second.json", ValidLevel("Shared"));
    files.WriteText("levels/levels.json", R"({ "levels": ["first", "second", "third"] })");
    files.WriteText(
        "tuning/UpgradeTrainData.json",
        R"({ "TrainUpgradeMultiplier": [5, 4], "TrainColor": ["#000000", "#FFFFFF"], "SpeedMultiplier": [0, 10] })");
    json tooFast = ValidLevel("Other");
    tooFast["stations"][1]["trainStartLevel"] = 2;
    files.Write("levels/fourth.json", tooFast);

    const std::string report = Joined(ContentValidator::ValidatePaths({files.Root()}));
    EXPECT_NE(report.find("second.json: lines[0].name: \"Shared A\" is already the name of "),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("levels.json: levels: no level map"), std::string::npos) << report;
    EXPECT_NE(report.find("fourth.json: stations[1].trainStartLevel: must be 0 to 1"),
              std::string::npos)
        << report;
    // first.json itself is fine, and each map is read once although the index names it too.
    const std::string first = (files.Root() / "levels/first.json").generic_string();
    EXPECT_NE(report.rfind(first, 0), 0u) << report;
    EXPECT_EQ(report.find("\n" + first), std::string::npos) << report;
}

TEST(ContentValidatorTest, TuningAssetsBreakingTheTableRulesNameTheArray) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"UpgradeStationData.json",
         R"({ "StationUpgradeMultiplier": [0,1,2,3,4,5,6,7,8,9,10], "PassengerColor": [], "BasicIncomeMultiplier": [], "StationScale": [] })",
         "UpgradeStationData.json: StationUpgradeMultiplier: 11 entries, must be 2 to 10"},
        {"UpgradeStationData.json",
         R"({ "StationUpgradeMultiplier": [0, 2, 4], "PassengerColor": ["#FFFFFF"], "BasicIncomeMultiplier": [0, 1, 2], "StationScale": [1, 1, 1] })",
         "UpgradeStationData.json: PassengerColor: 1 entries, needs at least 3"},
        {"UpgradeStationData.json",
         R"({ "StationUpgradeMultiplier": [0, 2.5], "PassengerColor": ["#FFFFFF", "#FFFFFF"], "BasicIncomeMultiplier": [0, 1], "StationScale": [1, 1] })",
         "UpgradeStationData.json: StationUpgradeMultiplier[1]"},
        {"UpgradeTrainData.json",
         R"({ "TrainUpgradeMultiplier": [5], "TrainColor": ["#000000"], "SpeedMultiplier": [0] })",
         "UpgradeTrainData.json: TrainUpgradeMultiplier: 1 entries, must be 2 to 10"},
        {"GameData.json", R"({ "MetroLevel": 0 })", "GameData.json: metroUpBasePrice"},
        {"broken.json", R"({ "lines": [ )", "broken.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ContentFiles files;
        const std::filesystem::path path = files.WriteText(std::string("tuning/") + c.file, c.text);
        const std::string report = Joined(ContentValidator::ValidatePaths({path}));
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

TEST(ContentValidatorTest, AnEconomyRecordTheSimulationCannotRunWith) {
    ContentFiles files;
    files.CopyShipped("tuning/GameData.json");
    json data = json::parse(std::ifstream(files.Root() / "tuning/GameData.json"));
    data["speedTrainBase"] = 0;
    data["loadSpeed"] = -1;
    data["extra"] = 1;
    files.Write("tuning/GameData.json", data);
    std::string report =
        Joined(ContentValidator::ValidatePaths({files.Root() / "tuning/GameData.json"}));
    EXPECT_NE(report.find("GameData.json: extra: unknown member"), std::string::npos) << report;
    data.erase("extra");
    files.Write("tuning/GameData.json", data);
    report = Joined(ContentValidator::ValidatePaths({files.Root() / "tuning/GameData.json"}));
    EXPECT_NE(report.find("GameData.json: speedTrainBase: must be above 0"), std::string::npos)
        << report;
    EXPECT_NE(report.find("GameData.json: loadSpeed: must not be negative"), std::string::npos)
        << report;
}

TEST(ContentValidatorTest, FoldersSkipOtherAssetsButANamedFileMustBeContent) {
    ContentFiles files;
    files.WriteText("tuning/audio.json", R"({ "clips": [] })");
    EXPECT_EQ(Joined(ContentValidator::ValidatePaths({files.Root()})), "");
    const std::string report =
        Joined(ContentValidator::ValidatePaths({files.Root() / "tuning/audio.json"}));
    EXPECT_NE(report.find("audio.json: neither a level map, the level index nor a tuning asset"),
              std::string::npos);
}

}  // namespace
}  // namespace game
