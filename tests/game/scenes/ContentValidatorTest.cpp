/*
 * Feeds good and broken content to the validator and checks the problems it reports for the right
 * file, field and reason. Broken content comes from patching a valid level, changing a shipped
 * file or writing a short text, in a temporary folder that vanishes with its ContentFiles object.
 * The lists of problems are mostly joined into one string and searched. The asset root is shared
 * by the whole process, so code here that sets it also clears it before going on; ValidatePaths is
 * given its paths directly.
 */
#include "game/scenes/ContentValidator.h"

#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "engine/assets/Assets.h"

namespace game {
namespace {

using nlohmann::json;
using test::ContentFiles;
using test::ValidLevel;

// Each problem ends in a newline, so no problems give an empty string. Comparing with "" therefore
// tests for none and prints whatever was found on failure.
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
    // Clears the root set above, so the checks below and later tests do not depend on it.
    engine::Assets::SetRoot(std::nullopt);
    // Each file the services read is content when named on its own, too.
    for (const char* name :
         {"ad-network", "consent", "events", "analytics", "attribution", "revenue", "social"}) {
        const auto file = std::filesystem::path(RUSHLINE_SOURCE_DIR) / "assets/sdk" / name;
        EXPECT_EQ(Joined(ContentValidator::ValidatePaths({file.string() + ".json"})), "") << name;
    }
}

TEST(ContentValidatorTest, BrokenLevelsAreReportedWithFileAndField) {
    struct Case {
        const char* what;
        json patch;  // JSON patch applied to the valid level
        // A part of the report, not the whole. Where only the place is given, as for the missing
        // x, the wording of the reason is left open.
        const char* expected;
    };
    // Patch steps apply in order. "one point" removes index 2 before index 1, so the second index
    // still means the same point, and one of three is left. A path ending in "-" appends: the
    // added station becomes stations[3] and the added point points[3]. "open apart" leaves One and
    // Three open, which lie on lines A and B only. "same place" moves the middle point from x 1 to
    // x 0, where One stands.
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
        // A new folder for each case, so the validator sees one level and no file of an earlier
        // case.
        ContentFiles files;
        // ValidLevel builds a new value each time and patch returns a changed copy, so the changes
        // of one case do not carry over.
        files.Write("levels/level.json", ValidLevel().patch(c.patch));
        const std::string report =
            Joined(ContentValidator::ValidatePaths({files.Root() / "levels"}));
        // Searched and not compared, because the report also holds the temporary folder's path and
        // may list further problems caused by the same change.
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

TEST(ContentValidatorTest, LineNamesAreUniqueAcrossAllLevelsAndTrainLevelsFollowTheTable) {
    ContentFiles files;
    // Both levels get the prefix "Shared", so both have a line called "Shared A". The clash is
    // expected under the second file, while the first counts as the owner of the name.
    files.Write("levels/first.json", ValidLevel("Shared"));
    files.Write("levels/second.json", ValidLevel("Shared"));
    // The index names a "third" map that is not written, which gives the "no level map" problem.
    // "fourth" exists but is not in the index, and is still checked because the whole folder is
    // validated.
    files.WriteText("levels/levels.json", R"({ "levels": ["first", "second", "third"] })");
    // Two entries allow train levels 0 and 1. The limit follows this table: with no table beside
    // the level, the test above expects 0 to 9.
    files.WriteText(
        "tuning/UpgradeTrainData.json",
        R"({ "TrainUpgradeMultiplier": [5, 4], "TrainColor": ["#000000", "#FFFFFF"], "SpeedMultiplier": [0, 10] })");
    json tooFast = ValidLevel("Other");
    // Level 2 is the first value past the end of the two-entry table.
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
    // With a start position of 0, rfind matches only at the very beginning of the report; the next
    // check covers the start of every later line. A plain search would not do, since the message
    // about second.json may name first.json as the place where the name was first used.
    EXPECT_NE(report.rfind(first, 0), 0u) << report;
    EXPECT_EQ(report.find("\n" + first), std::string::npos) << report;
}

TEST(ContentValidatorTest, TuningAssetsBreakingTheTableRulesNameTheArray) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    // The number of entries in StationUpgradeMultiplier sets what the other arrays need: with
    // three entries, a single PassengerColor is too few and "at least 3" is expected. The counts
    // 11 and 1 lie just outside the range of 2 to 10. The 2.5 is refused at its own index, [1].
    // The record with only MetroLevel is reported under a field it lacks, and the cut-off text
    // under its file name alone.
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
        // The file itself is validated, not its folder, so the report concerns this one asset.
        const std::filesystem::path path = files.WriteText(std::string("tuning/") + c.file, c.text);
        const std::string report = Joined(ContentValidator::ValidatePaths({path}));
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

TEST(ContentValidatorTest, AnEconomyRecordTheSimulationCannotRunWith) {
    ContentFiles files;
    files.CopyShipped("tuning/GameData.json");
    // Starting from the shipped record keeps the other fields valid, so the problems looked for
    // come from the changes below.
    json data = json::parse(std::ifstream(files.Root() / "tuning/GameData.json"));
    // Zero is enough to break a field that must be above 0, while loadSpeed needs a negative value
    // because its rule only excludes those.
    data["speedTrainBase"] = 0;
    data["loadSpeed"] = -1;
    data["extra"] = 1;
    files.Write("tuning/GameData.json", data);
    std::string report =
        Joined(ContentValidator::ValidatePaths({files.Root() / "tuning/GameData.json"}));
    // The first report is searched only for the unknown member. That key is then erased and the
    // file written again before the two range problems are looked for.
    EXPECT_NE(report.find("GameData.json: extra: unknown member"), std::string::npos) << report;
    data.erase("extra");
    files.Write("tuning/GameData.json", data);
    report = Joined(ContentValidator::ValidatePaths({files.Root() / "tuning/GameData.json"}));
    EXPECT_NE(report.find("GameData.json: speedTrainBase: must be above 0"), std::string::npos)
        << report;
    // Both range problems are expected in the same report, so the check must not stop at the first
    // bad value.
    EXPECT_NE(report.find("GameData.json: loadSpeed: must not be negative"), std::string::npos)
        << report;
}

TEST(ContentValidatorTest, EveryEconomyFieldOutsideItsDomainIsRefused) {
    struct Case {
        const char* field;
        json value;
        const char* reason;
    };
    // Each row changes one field of the shipped record to a value outside its range. Counts are
    // limited at both ends, so -1 and 2147483647, the largest 32-bit integer, both fail.
    // offlineLevel starts at 1, so 0 is refused there but not for MetroLevel. speedTrainMax is
    // judged against another field: 0.25 fails because the shipped speedTrainBase is larger.
    const Case cases[] = {
        {"_money", -1e308, "must not be negative"},
        {"maxMoneyPerSec", -1, "must not be negative"},
        {"MetroLevel", -1, "must be 0 to 1000000"},
        {"MetroLevel", 2147483647, "must be 0 to 1000000"},
        {"upgradesCount", 2147483647, "must be 0 to 1000000"},
        {"openedStationsCount", -3, "must be 0 to 1000000"},
        {"curLevelIndex", -1, "must be 0 to 1000000"},
        {"offlineLevel", 0, "must be 1 to 1000000"},
        {"metroUpBasePrice", 0, "must be above 0"},
        {"openStationCurrentPrice", -100, "must be above 0"},
        {"offlineUpCurPrice", 0, "must be above 0"},
        {"metroUpProgression", 0, "must be above 0"},
        {"openStationProgression", -1.5, "must be above 0"},
        {"offlineUpPriceProgression", 0, "must be above 0"},
        {"costBase", 0, "must be above 0"},
        {"costProgression", -1.08, "must be above 0"},
        {"speedTrainProgressionIndex", -0.033334, "must be above 0"},
        {"speedTrainCurrent", 0, "must be above 0"},
        {"speedTrainMax", 0.25, "must not be below speedTrainBase"},
        {"intervalPassager", 0, "must be above 0"},
        {"spreadPercent", -0.5, "must not be negative"},
        {"maxOfflineSecPluseLevel", -1620, "must not be negative"},
        {"maxPercentOfflineCurrent", 1.5, "must be 0 to 1"},
        {"maxPercentOfflinePluse", -0.045, "must be 0 to 1"},
        {"_currentLevelProgress", 2, "must be 0 to 1"},
        {"lastSessionDate", "yesterday", "must be empty or a UTC time"},
    };
    ContentFiles files;
    files.CopyShipped("tuning/GameData.json");
    // Read once and copied for each row, so a row starts from the shipped values although all rows
    // write to the same file.
    const json shipped = json::parse(std::ifstream(files.Root() / "tuning/GameData.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.dump());
        json data = shipped;
        data[c.field] = c.value;
        const auto path = files.Write("tuning/GameData.json", data);
        const std::vector<std::string> problems = ContentValidator::ValidatePaths({path});
        // Exactly one problem shows that the change is reported once and upsets no other rule. It
        // also stops the test before problems[0] is read from an empty list.
        ASSERT_EQ(problems.size(), 1u) << Joined(problems);
        // A position of 0 means the message starts with the path, the field and the reason in this
        // order; text may follow, such as the offending value.
        EXPECT_EQ(problems[0].find(path.generic_string() + ": " + c.field + ": " + c.reason), 0u)
            << problems[0];
    }
}

/// A copy of the shipped asset folder, to break one file at a time.
class ShippedCopy : public ContentFiles {
public:
    // The base class has already made "levels" and "tuning", so the recursive copy merges into
    // them and adds the other folders. Only the copy is changed by the tests; the shipped files
    // stay as they are.
    ShippedCopy() {
        std::filesystem::copy(std::filesystem::path(RUSHLINE_SOURCE_DIR) / "assets", Root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    /// Problems found in the copy by both ways of validating: as the game's asset root and as
    /// a folder given on the command line.
    std::string Problems() {
        // The root is set only for the first half and cleared before the second. The first half
        // names files as "assets/...", the second by their full path in the temporary folder, with
        // "--" between them, so a test can look for a problem in both forms.
        engine::Assets::SetRoot(Root());
        std::string report = Joined(ContentValidator::ValidateAssetRoot());
        engine::Assets::SetRoot(std::nullopt);
        return report + "--\n" + Joined(ContentValidator::ValidatePaths({Root()}));
    }
};

TEST(ContentValidatorTest, EveryFileTheGameReadsIsCheckedWithASyntaxError) {
    for (const char* name :
         {"tuning/GameData.json", "tuning/UpgradeStationData.json", "tuning/UpgradeTrainData.json",
          "tuning/audio_clips.json", "tuning/shell.json", "levels/levels.json",
          "levels/harbour.json", "levels/capital.json", "sdk/ad-network.json", "sdk/consent.json",
          "sdk/events.json", "sdk/analytics.json", "sdk/attribution.json", "sdk/revenue.json",
          "sdk/social.json"}) {
        SCOPED_TRACE(name);
        // A fresh copy for each name, so only the file under test is broken.
        ShippedCopy copy;
        copy.WriteText(name, "{ \"a\": 1,\n");
        const std::string report = copy.Problems();
        const std::string asRoot = "assets/" + std::string(name) + ": line 2, column 1: syntax";
        const std::string asPath = (copy.Root() / name).generic_string() + ": line 2, column 1";
        EXPECT_NE(report.find(asRoot), std::string::npos) << report;
        EXPECT_NE(report.find(asPath), std::string::npos) << report;
    }
}

TEST(ContentValidatorTest, TheShellSettingsAndTheSoundsAreChecked) {
    struct Case {
        const char* file;
        const char* text;
        const char* problem;  // as found below the asset root
    };
    // Problems ending in a colon and a space fix the file and field but leave the reason open. For
    // "sounds/win.ogg" the broken file and the blamed one differ: the sound is reported under the
    // entry "win" of audio_clips.json, which refers to it.
    const Case cases[] = {
        {"tuning/shell.json", "{}", "tuning/shell.json: privacyPolicyUrl: missing required field"},
        {"tuning/shell.json", R"x({ "privacyPolicyUrl": "javascript:alert(1)" })x",
         "tuning/shell.json: privacyPolicyUrl: "},
        {"tuning/audio_clips.json", R"({ "ambient": "sounds/ambient.ogg" })",
         "tuning/audio_clips.json: buttonClick: missing required field"},
        {"sounds/win.ogg", "not a sound", "tuning/audio_clips.json: win: sounds/win.ogg: "},
        // The services' own settings are read by their own readers, not taken for the shell's.
        {"sdk/consent.json", R"({ "region": "somewhere" })", "sdk/consent.json: region: "},
        {"sdk/ad-network.json", R"({ "initFailures": -5 })", "sdk/ad-network.json: initFailures: "},
        {"sdk/events.json", R"({ "collector": { "address": "ftp://x" } })",
         "sdk/events.json: collector.address: "},
        // Far beyond any whole number of bytes: refused, not cast.
        {"sdk/events.json", R"({ "desktop": { "maxBytes": 1e300 } })",
         "sdk/events.json: desktop.maxBytes: "},
        {"sdk/analytics.json", R"({ "activationSeconds": -1 })",
         "sdk/analytics.json: activationSeconds: "},
        {"sdk/attribution.json", R"({ "appOpenAttribution": 3 })",
         "sdk/attribution.json: appOpenAttribution: "},
        {"sdk/revenue.json", R"({ "dependencyStatus": "maybe" })",
         "sdk/revenue.json: dependencyStatus: "},
        {"sdk/social.json", R"({ "initSeconds": 1e9 })", "sdk/social.json: initSeconds: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        ShippedCopy copy;
        copy.WriteText(c.file, c.text);
        // One report holds both ways of validating, so the two searches below can use the same
        // string.
        const std::string report = copy.Problems();
        EXPECT_NE(report.find("assets/" + std::string(c.problem)), std::string::npos) << report;
        // The whole problem text is joined to the root as if it were a path, which only puts the
        // root and a slash in front of it. That is how the message begins when the folder is
        // validated by path.
        EXPECT_NE(report.find((copy.Root() / c.problem).generic_string()), std::string::npos)
            << report;
    }

    // The clips file is now changed and not replaced, so its other entries stay valid. One entry
    // names a sound that does not exist, the other climbs out of the asset folder with "..".
    ShippedCopy copy;
    json clips = json::parse(std::ifstream(copy.Root() / "tuning/audio_clips.json"));
    clips["money"] = "sounds/none.wav";
    clips["openStation"] = "../sounds/open_station.wav";
    copy.Write("tuning/audio_clips.json", clips);
    const std::string report = copy.Problems();
    // The missing sound is reported as a missing file, while the path with ".." is refused for its
    // name. Both must appear, so one bad entry does not hide the other.
    EXPECT_NE(report.find("audio_clips.json: money: sounds/none.wav: no such file"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("audio_clips.json: openStation: ../sounds/open_station.wav: an asset "
                          "name cannot have empty"),
              std::string::npos)
        << report;
}

TEST(ContentValidatorTest, FoldersSkipOtherAssetsButANamedFileMustBeContent) {
    ContentFiles files;
    files.WriteText("tuning/audio.json", R"({ "clips": [] })");
    // An unknown JSON file in a folder is passed over, because an asset folder may hold files that
    // are not content. Naming the same file directly claims that it is content, so there it is a
    // problem.
    EXPECT_EQ(Joined(ContentValidator::ValidatePaths({files.Root()})), "");
    const std::string report =
        Joined(ContentValidator::ValidatePaths({files.Root() / "tuning/audio.json"}));
    EXPECT_NE(report.find("audio.json: neither a level map, the level index nor a tuning asset"),
              std::string::npos);
}

}  // namespace
}  // namespace game
