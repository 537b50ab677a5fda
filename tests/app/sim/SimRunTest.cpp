// Runs the built rushline-sim as a player would, on scratch data directories.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/SqlitePreferences.h"

namespace {

// Gives a test its own directory and deletes it with all its contents when the test's scope ends,
// even after a failed ASSERT. Pass it by reference: the destructor of a copy would delete the
// directory while the original is still in use.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern
        // has to be a writable string.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rushline-sim-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchDir() {
        // The error_code overload reports a failed removal instead of throwing, as an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Only builds the path and creates nothing. The name may reach into subfolders, as in
    // "d/preferences.sqlite", and the result is a string so that it can be joined into a command
    // line.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, so a caller cannot tell a missing file
// from an empty one.
std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SimResult {
    int status;
    std::string out;
    std::string err;
    // Needs a run with --state that got as far as printing it. Parsing throws on empty or other
    // text, which is why the tests check the exit status first.
    nlohmann::json State() const { return nlohmann::json::parse(out); }
};

// Runs the simulator through the shell and waits for it to end. The environment text goes in front
// of the command as NAME=value assignments. Nothing is quoted, so the shell splits the arguments
// at spaces. Both output files lie in the scratch directory, where the next run overwrites them;
// their text is therefore read into the result at once.
SimResult Sim(const ScratchDir& scratch, const std::string& arguments,
              const std::string& environment = "") {
    const std::string out = scratch / "stdout.txt";
    const std::string err = scratch / "stderr.txt";
    const std::string command = environment + " " + std::string(RUSHLINE_SIM_EXE) + " " +
                                arguments + " >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, and WEXITSTATUS means something only
    // after a normal exit. Any other ending becomes -1, which matches no status the tests expect.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(out), ReadAll(err)};
}

/// The report's rows after its header, each cell under its column's name.
std::vector<std::map<std::string, std::string>> ReportRows(const std::string& csv) {
    // Splits at every comma, with no support for quoted cells. Starting with one empty cell keeps
    // empty fields in place: "60,,3" gives "60", "" and "3", so later cells still line up with
    // their column names.
    const auto cells = [](const std::string& line) {
        std::vector<std::string> out(1);
        for (char c : line) {
            if (c == ',') {
                out.emplace_back();
            } else {
                out.back().push_back(c);
            }
        }
        return out;
    };
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    const std::vector<std::string> header = cells(line);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(lines, line)) {
        const std::vector<std::string> row = cells(line);
        // A row of the wrong length fails the test without stopping it, so the loop below is
        // bounded by both sizes to stay within the two vectors.
        EXPECT_EQ(row.size(), header.size()) << line;
        auto& named = rows.emplace_back();
        for (std::size_t i = 0; i < row.size() && i < header.size(); ++i) {
            named[header[i]] = row[i];
        }
    }
    return rows;
}

/// The report's column `name` of the row of game second `seconds`, as a number.
double Column(const std::string& csv, const std::string& name, int seconds) {
    // The second is compared as text, so the cell must read exactly "60" for 60. A missing row or
    // column is recorded as a test failure, and the -1 returned afterwards only lets the caller
    // carry on.
    for (const auto& row : ReportRows(csv)) {
        if (row.at("seconds") == std::to_string(seconds) && row.contains(name)) {
            return std::stod(row.at(name));
        }
    }
    ADD_FAILURE() << "no " << name << " at " << seconds << " in\n" << csv;
    return -1.0;
}

TEST(SimRun, ASecondRunContinuesTheSavedGame) {
    ScratchDir scratch;
    const std::string data = "--data-dir " + (scratch / "data");
    // The 150 seconds of greedy play build up the state, and the process then ends, so the second
    // run can know of it only through the data directory.
    const SimResult first = Sim(scratch, data + " --seconds 150 --bot greedy --seed 7 --state");
    ASSERT_EQ(first.status, 0) << first.err;
    const nlohmann::json a = first.State();
    ASSERT_GT(
        a["gameData"]["upgradesCount"].get<int>() + a["gameData"]["openedStationsCount"].get<int>(),
        0)
        << "the bot bought nothing, so the test shows nothing";

    // Zero seconds loads the save and prints it almost untouched. No seed or bot is given, so
    // nothing is bought that could change the compared values.
    const SimResult second = Sim(scratch, data + " --seconds 0 --state");
    ASSERT_EQ(second.status, 0) << second.err;
    const nlohmann::json b = second.State();
    for (const char* key :
         {"upgradesCount", "openedStationsCount", "MetroLevel", "costCurrent",
          "openStationCurrentPrice", "speedTrainCurrent", "speedUpCurrentPrice",
          "metroUpCurrentPrice", "costUpCurrentPrice", "offlineLevel", "curLevelIndex"}) {
        EXPECT_EQ(b["gameData"][key], a["gameData"][key]) << key;
    }
    // The second run plays one frame, in which a train may be paid.
    EXPECT_GE(b["gameData"]["_money"].get<double>(), a["gameData"]["_money"].get<double>());
    // Money may grow a little but never shrink: if the first run ended with 5000, the second may
    // show from 5000 up to just under 6000.
    EXPECT_LT(b["gameData"]["_money"].get<double>(),
              a["gameData"]["_money"].get<double>() + 1000.0);
    const auto& linesA = a["level"]["lines"];
    const auto& linesB = b["level"]["lines"];
    ASSERT_EQ(linesA.size(), linesB.size());
    for (std::size_t l = 0; l < linesA.size(); ++l) {
        for (std::size_t p = 0; p < linesA[l]["points"].size(); ++p) {
            const auto& pa = linesA[l]["points"][p];
            const auto& pb = linesB[l]["points"][p];
            if (pa["station"].get<bool>()) {
                EXPECT_EQ(pb["active"], pa["active"]) << l << "/" << p;
                EXPECT_EQ(pb["level"], pa["level"]) << l << "/" << p;
                EXPECT_EQ(pb["price"], pa["price"]) << l << "/" << p;
            }
        }
    }
}

TEST(SimRun, TheSecondRunHasTheTrainsOfTheFirst) {
    ScratchDir scratch;
    const std::string data = "--data-dir " + (scratch / "data");
    const SimResult first = Sim(scratch, data + " --seconds 300 --bot greedy --seed 3 --state");
    ASSERT_EQ(first.status, 0) << first.err;
    // This run gets neither the seed nor the bot, so matching trains have to come from the save
    // rather than from playing the same game again.
    const SimResult second = Sim(scratch, data + " --seconds 0 --state");
    ASSERT_EQ(second.status, 0) << second.err;
    const nlohmann::json a = first.State();
    const nlohmann::json b = second.State();
    const auto& linesA = a["level"]["lines"];
    const auto& linesB = b["level"]["lines"];
    ASSERT_EQ(linesA.size(), linesB.size());
    // Counts the trains of the first run. Two networks without trains would also compare equal, so
    // the check at the end asks for at least four.
    int trains = 0;
    for (std::size_t l = 0; l < linesA.size(); ++l) {
        for (std::size_t p = 0; p < linesA[l]["points"].size(); ++p) {
            EXPECT_EQ(linesB[l]["points"][p]["trains"], linesA[l]["points"][p]["trains"])
                << linesA[l]["name"] << " point " << p;
            trains += static_cast<int>(linesA[l]["points"][p]["trains"].size());
        }
    }
    EXPECT_GT(trains, 3) << "the bot bought too little for the test to show anything";
}

TEST(SimRun, AFinalSaveThatFailsEndsWithStatusThree) {
    ScratchDir scratch;
    // A data folder where the store's journal cannot be made, and one that cannot exist at all.
    std::filesystem::create_directories(scratch / "d/preferences.sqlite-journal");
    // A folder already bears the journal's name, which keeps SQLite from creating that file, and
    // /dev/null is a device, so no folder can be made beneath it.
    for (const std::string& dir : {scratch / "d", std::string("/dev/null/rushline")}) {
        const SimResult run = Sim(scratch, "--data-dir " + dir + " --seconds 5 --state");
        EXPECT_EQ(run.status, 3) << dir << ": " << run.err;
        EXPECT_NE(run.err.find("save: the game could not be saved"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("rushline-sim: the game could not be saved"), std::string::npos);
        EXPECT_FALSE(run.out.empty());  // the state is still printed
    }
    // With the blocking folder gone, the same data directory gives status 0, which ties the
    // earlier status 3 to the journal alone.
    std::filesystem::remove(scratch / "d/preferences.sqlite-journal");
    EXPECT_EQ(Sim(scratch, "--data-dir " + (scratch / "d") + " --seconds 1").status, 0);
}

TEST(SimRun, ASaveAnotherCopyIsPlayingOnIsRefusedAndLeftAsItWas) {
    ScratchDir scratch;
    const std::string store = scratch / "d/preferences.sqlite";
    // This test process is the copy that plays: it holds the save while the second one starts.
    engine::SqlitePreferences playing(store);
    // The store object has to stay in scope to the end of the test, because its hold on the save
    // is what the second process runs into.
    playing.SetInt("CurLevelIndex", 2);
    ASSERT_TRUE(playing.Save());

    const SimResult run =
        Sim(scratch, "--data-dir " + (scratch / "d") + " --seconds 60 --bot greedy --state");
    EXPECT_EQ(run.status, 5) << run.err;
    EXPECT_NE(run.err.find(store), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("another copy"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << "nothing was played, so there is no state to print";
    // The refused run has not created its events store in the folder either.
    EXPECT_FALSE(std::filesystem::exists(scratch / "d/events.sqlite"));

    // The first copy still saves what it plays.
    playing.SetInt("CurLevelIndex", 3);
    EXPECT_TRUE(playing.Save());
    EXPECT_EQ(playing.GetInt("CurLevelIndex", -1), 3);
}

TEST(SimRun, ALevelFileThatCannotBeReadEndsWithStatusFourAndLeavesTheSave) {
    ScratchDir scratch;
    const std::filesystem::path assets = std::filesystem::path(RUSHLINE_SOURCE_DIR) / "assets";
    std::filesystem::create_directories(scratch / "assets");
    for (const char* folder : {"levels", "tuning"}) {
        std::filesystem::copy(assets / folder, std::filesystem::path(scratch / "assets") / folder,
                              std::filesystem::copy_options::recursive);
    }
    // Overwrites one copied level with JSON that breaks off after a key, so the file exists and
    // opens but cannot be parsed. The source assets stay untouched because the run is pointed at
    // the copy.
    std::ofstream(scratch / "assets/levels/lakeshore.json") << "{ \"name\": ";
    const std::string store = scratch / "d/preferences.sqlite";
    {
        // The inner scope closes this store before the simulator starts. Held open, it would make
        // the run end as in the test above, before the level file mattered.
        engine::SqlitePreferences saved(store);
        saved.SetInt("CurLevelIndex", 4);
        saved.SetString("money", "5000");
        ASSERT_TRUE(saved.Save());
    }
    const SimResult run =
        Sim(scratch, "--data-dir " + (scratch / "d") + " --seconds 40 --bot greedy",
            "RUSHLINE_ASSETS_DIR=" + (scratch / "assets"));
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.err.find("assets/levels/lakeshore.json"), std::string::npos) << run.err;
    engine::SqlitePreferences after(store);
    EXPECT_EQ(after.GetInt("CurLevelIndex", -1), 4);
    EXPECT_EQ(after.GetString("money"), "5000");
    // This key was not written by the test, so its absence shows that the failed run did not save
    // a game of its own over the store.
    EXPECT_FALSE(after.HasKey("MetroLevel"));
}

TEST(SimRun, AFreshGameIsTheNewGameOfTheSaveFormat) {
    ScratchDir scratch;
    const SimResult run = Sim(scratch, "--data-dir " + (scratch / "data") + " --seconds 0 --state");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json s = run.State();
    EXPECT_EQ(s["gameData"]["_money"], 190.0);
    EXPECT_EQ(s["gameData"]["MetroLevel"], 0);
    EXPECT_EQ(s["gameData"]["speedTrainCurrent"], 0.5);
    EXPECT_EQ(s["gameData"]["offlineLevel"], 1);
    EXPECT_EQ(s["tutorialStep"], 0);
    EXPECT_EQ(s["level"]["index"], 0);
    EXPECT_FALSE(s["level"]["name"].get<std::string>().empty());
    EXPECT_FALSE(s["level"]["lines"].empty());
    EXPECT_TRUE(std::filesystem::exists(scratch / "data/preferences.sqlite"));
}

TEST(SimRun, TheSameSeedPlaysTheSameGame) {
    // Two directories are needed because a second run in the first one would continue its save
    // instead of starting a new game.
    ScratchDir one;
    ScratchDir two;
    const std::string args = " --seconds 200 --bot greedy --seed 99 --state";
    const SimResult a = Sim(one, "--data-dir " + (one / "d") + args);
    const SimResult b = Sim(two, "--data-dir " + (two / "d") + args);
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    nlohmann::json sa = a.State();
    nlohmann::json sb = b.State();
    sa["gameData"].erase("lastSessionDate");  // the device clock
    sb["gameData"].erase("lastSessionDate");
    EXPECT_EQ(sa, sb);
}

TEST(SimRun, TheBotGetsPastTheLoadingScreenWhateverTheConsentServiceDoes) {
    const struct {
        const char* what;
        const char* options;
    } rows[] = {
        {"the consent form", ""},
        {"our terms", "--consent region=notRequired"},
        {"a failing consent service", "--consent updateFailures=-1"},
        {"a form that never loads", "--consent formLoadFailures=-1"},
        {"with ads", "--consent region=notRequired --ads"},
    };
    // Each case starts from an empty directory, so consent given in one cannot help the next. An
    // opened station is the proof that the bot got through to the game.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ScratchDir scratch;
        const SimResult run = Sim(scratch, "--data-dir " + (scratch / "d") +
                                               " --seconds 60 --bot greedy --state " + row.options);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_GT(run.State()["gameData"]["openedStationsCount"].get<int>(), 0)
            << "the bot never played";
    }
}

TEST(SimRun, TheReportHasOneRowPerGameMinute) {
    ScratchDir scratch;
    const SimResult run =
        Sim(scratch, "--data-dir " + (scratch / "d") + " --seconds 185 --bot greedy --report " +
                         (scratch / "report.csv"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string csv = ReadAll(scratch / "report.csv");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the report begins with exactly this header. Adding, renaming or moving a column has to
    // be repeated here.
    EXPECT_EQ(csv.rfind("seconds,money,money_per_second,level_index,stations_open,metro_level,"
                        "upgrades_bought,rewarded_ads,interstitial_ads,banner_ads,"
                        "events_per_minute,tutorial_step,tutorial_shows,offline_reward,"
                        "offline_claimed,speed_bonus,money_bonus\n",
                        0),
              0u);
    EXPECT_NE(csv.find("\n60,"), std::string::npos);
    EXPECT_NE(csv.find("\n120,"), std::string::npos);
    EXPECT_NE(csv.find("\n180,"), std::string::npos);
    // The header and the rows at 60, 120 and 180 make four line ends. The last 5 of the 185
    // seconds do not fill a minute and add no row.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
}

TEST(SimRun, TheSaveLogHoldsEachSaveBeforeItIsMadeAndTheStoreHoldsTheLast) {
    ScratchDir scratch;
    const std::string log = scratch / "saves.jsonl";
    const SimResult run = Sim(
        scratch, "--data-dir " + (scratch / "d") + " --seconds 120 --bot greedy --save-log " + log);
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(log);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    // Purchases, autosaves and the quit: many saves, each announced, then its outcome.
    ASSERT_GT(lines.size(), 10u);
    // Lines come in pairs: an even index holds the announcement with its number under "save", and
    // the next line repeats that number under "saved" with the outcome.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        ASSERT_EQ(lines[i + 1]["saved"], lines[i]["save"]);
        EXPECT_EQ(lines[i + 1]["ok"], true);
    }
    engine::PreferenceTable logged;
    // The last line is an outcome, so the last announcement is one before it: with 12 lines, index
    // 10. Each entry is a type letter and a value, "i" for int and "f" for float, with the rest
    // read as strings. The types must be restored because the table is compared whole with the
    // store.
    for (const auto& [key, entry] : lines[lines.size() - 2]["entries"].items()) {
        if (entry[0] == "i") {
            logged[key] = entry[1].get<int>();
        } else if (entry[0] == "f") {
            logged[key] = static_cast<float>(entry[1].get<double>());
        } else {
            logged[key] = entry[1].get<std::string>();
        }
    }
    const engine::SqlitePreferences store(scratch / "d/preferences.sqlite");
    EXPECT_EQ(store.Entries(), logged);
}

TEST(SimRun, WithoutABotTheFirstTutorialStepWaitsForItsTap) {
    ScratchDir scratch;
    const SimResult run =
        Sim(scratch, "--data-dir " + (scratch / "d") + " --seconds 125 --bot none --report " +
                         (scratch / "r.csv"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string csv = ReadAll(scratch / "r.csv");
    EXPECT_NE(csv.find("\n60,"), std::string::npos);
    // The header and the rows at 60 and 120 make three line ends. This also ensures that the loop
    // below has rows to check.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
    for (const auto& row : ReportRows(csv)) {
        EXPECT_EQ(row.at("tutorial_step"), "0") << row.at("seconds");
        EXPECT_EQ(row.at("tutorial_shows"), "BuyMetroStep") << row.at("seconds");
    }
}

// The bot taps where the hand is, as a new player would, and buys greedily besides.
TEST(SimRun, TheGreedyBotPlaysThroughTheTutorial) {
    ScratchDir scratch;
    const SimResult run =
        Sim(scratch, "--data-dir " + (scratch / "d") +
                         " --seconds 2700 --bot greedy --state --report " + (scratch / "r.csv"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.State()["tutorialStep"], 4);
    // The step of each minute never goes back, across the level change on the way.
    int last = 0;
    // The report gives the step at each full minute, 45 rows for 2700 seconds, so a step that fell
    // back would show even if the final state were right. Ending at 4 also proves that rows were
    // read.
    for (const auto& row : ReportRows(ReadAll(scratch / "r.csv"))) {
        const int now = std::stoi(row.at("tutorial_step"));
        EXPECT_GE(now, last) << row.at("seconds");
        last = now;
    }
    EXPECT_EQ(last, 4);
}

TEST(SimRun, FramesLongerThanTheEngineCapStillCoverTheGameTimeAsked) {
    ScratchDir scratch;
    // At 2 frames a second each frame stands for half a second. If the part of a frame above the
    // engine's cap were lost, the game clock would fall behind and the row at 120 would be
    // missing.
    const SimResult run =
        Sim(scratch, "--data-dir " + (scratch / "d") + " --fps 2 --seconds 120 --report " +
                         (scratch / "r.csv"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string csv = ReadAll(scratch / "r.csv");
    EXPECT_NE(csv.find("\n60,"), std::string::npos);
    EXPECT_NE(csv.find("\n120,"), std::string::npos);
}

TEST(SimRun, BadArgumentsGetTheUsageAndStatusTwo) {
    ScratchDir scratch;
    for (const char* args :
         {"--seconds", "--seconds -5", "--bot lazy", "--fps 0", "--what", "--seed x"}) {
        // The data directory in front is valid, so the refusal is due to the tested text alone.
        // The shell splits "--seconds -5" into two arguments.
        const SimResult run =
            Sim(scratch, std::string("--data-dir ") + (scratch / "d") + " " + args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.err.find("usage: rushline-sim"), std::string::npos) << args;
        EXPECT_TRUE(run.out.empty()) << args;
    }
    // A report path in a folder that does not exist is well formed but cannot be opened, and it
    // ends with the same status as a bad argument.
    const SimResult report = Sim(
        scratch, "--data-dir " + (scratch / "d") + " --report " + (scratch / "no/such/dir/r.csv"));
    EXPECT_EQ(report.status, 2);
}

TEST(SimRun, ADamagedStoreIsReportedAndAFreshGameStarts) {
    ScratchDir scratch;
    std::filesystem::create_directories(scratch / "d");
    {
        // The inner scope closes the stream, so the bytes are on file before the simulator opens
        // it.
        std::ofstream garbage(scratch / "d/preferences.sqlite", std::ios::binary);
        garbage << "definitely not a database; the player's disk had a bad day";
    }
    const SimResult run = Sim(scratch, "--data-dir " + (scratch / "d") + " --seconds 1 --state");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("preferences.sqlite"), std::string::npos) << run.err;
    EXPECT_EQ(run.State()["gameData"]["openedStationsCount"], 0);
    // The run lasts a second, in which a train may already have paid, so the starting 190 is a
    // lower bound here and not an exact value.
    EXPECT_GE(run.State()["gameData"]["_money"].get<double>(), 190.0);
}

TEST(SimRun, TheBotMovesOnFromACompleteLevel) {
    ScratchDir scratch;
    {
        // A rich player: everything is affordable at once, so the level is soon complete.
        engine::SqlitePreferences store(std::filesystem::path(scratch / "d") /
                                        "preferences.sqlite");
        store.SetString("money", "1e30");
        ASSERT_TRUE(store.Save());
    }
    const SimResult run =
        Sim(scratch, "--data-dir " + (scratch / "d") + " --seconds 90 --bot greedy --state");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json s = run.State();
    // The store held no level index, and a new game starts at 0, so 1 means that the bot finished
    // one level and moved on.
    EXPECT_EQ(s["level"]["index"], 1);
    EXPECT_EQ(s["gameData"]["curLevelIndex"], 1);
    EXPECT_LT(s["gameData"]["_money"].get<double>(), 1e29);  // the reset left 100 to spend
}

TEST(SimRun, ARunAfterAGapShowsTheOfflineRewardAndTheBotTakesItOnlyWithAds) {
    for (const bool ads : {false, true}) {
        SCOPED_TRACE(ads ? "--ads" : "no ads");
        ScratchDir scratch;
        const std::string dir = " --data-dir " + (scratch / "d") + " --fps 20 --bot greedy";
        const std::string adsFlag = ads ? " --ads" : "";
        // This first run leaves a save with some play behind it. The next one uses the same
        // directory, and --away 3600 makes it start as if an hour had passed, without any waiting.
        ASSERT_EQ(Sim(scratch, dir + " --seconds 120" + adsFlag).status, 0);
        const SimResult back = Sim(
            scratch, dir + " --seconds 60 --away 3600 --report " + (scratch / "r.csv") + adsFlag);
        ASSERT_EQ(back.status, 0) << back.err;
        const std::string csv = ReadAll(scratch / "r.csv");
        const double offered = Column(csv, "offline_reward", 60);
        EXPECT_GT(offered, 0.0) << "an hour away pays";
        // With ads the bot watches for the triple amount; without, it leaves the popup alone.
        EXPECT_EQ(Column(csv, "offline_claimed", 60), ads ? 3.0 * offered : 0.0);
    }
}

TEST(SimRun, WithAdsTheBotStartsTheBonusesWhenTheyAreOffered) {
    ScratchDir scratch;
    const SimResult run = Sim(scratch, "--data-dir " + (scratch / "d") +
                                           " --fps 20 --seconds 120 --bot greedy --ads --report " +
                                           (scratch / "r.csv"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string csv = ReadAll(scratch / "r.csv");
    // The speed offer comes at 30 s and the money offer at 50 s; each runs a minute at least.
    EXPECT_EQ(Column(csv, "speed_bonus", 60), 3.0);
    // Both offers have come by second 60 and neither bonus has run out, so this single row shows
    // the two factors together.
    EXPECT_EQ(Column(csv, "money_bonus", 60), 3.0);

    // A separate directory keeps the bonuses of the first run out of this one. A factor of 1 means
    // normal speed.
    const SimResult plain =
        Sim(scratch, "--data-dir " + (scratch / "e") +
                         " --fps 20 --seconds 60 --bot greedy --report " + (scratch / "p.csv"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(Column(ReadAll(scratch / "p.csv"), "speed_bonus", 60), 1.0) << "no ads, no bonus";
}

}  // namespace
