// rushline-sim --export-save and --import-save on scratch data directories: a played game moves
// to a fresh directory and plays on there; a refused code, a directory without a game and a
// missing file end with their status and change nothing; the options exclude playing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/sim/SimOptions.h"
#include "engine/prefs/FileBackups.h"
#include "engine/prefs/PreferencesPath.h"
#include "engine/prefs/SqlitePreferences.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, because the iterator of a failed stream
// equals the end iterator at once. Callers therefore check the content and do not rely on an
// error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a scratch directory of its own and runs the real program through the shell. Runs
// of one test share state through the data directories and files below root_, which is how a save
// passes from one directory to another.
class SimSaveTransferTest : public ::testing::Test {
protected:
    SimSaveTransferTest() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a named,
        // writable string.
        std::string pattern = (fs::temp_directory_path() / "rushline-transfer-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~SimSaveTransferTest() override {
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test run.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path At(const std::string& name) const { return root_ / name; }
    /// Runs the built rushline-sim; its exit status, with `err` its standard error.
    int Sim(const std::string& arguments, std::string* err = nullptr) const {
        // Both output files are overwritten by the next run, so the text of one run has to be read
        // before Sim is called again.
        const std::string command = std::string(RUSHLINE_SIM_EXE) + " " + arguments + " >" +
                                    At("out.txt").string() + " 2>" + At("err.txt").string();
        const int raw = std::system(command.c_str());
        if (err != nullptr) {
            *err = ReadAll(At("err.txt"));
        }
        // The raw value is a wait status and not the exit code: on Linux an exit with 5 arrives as
        // 1280, and WEXITSTATUS turns it back into 5. A shell that did not exit normally gives -1,
        // which equals none of the expected codes.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // Reads the stored rows directly from the preferences file, so a comparison covers what was
    // saved and not what the program reports.
    engine::PreferenceTable Table(const std::string& dir) const {
        return engine::SqlitePreferences(At(dir) / engine::kPreferencesFileName).Entries();
    }

private:
    fs::path root_;
};

TEST_F(SimSaveTransferTest, APlayedGameMovesToAnotherDirectory) {
    const std::string a = "--data-dir " + At("a").string();
    const std::string b = "--data-dir " + At("b").string();
    ASSERT_EQ(Sim(a + " --seconds 120 --bot greedy"), 0);
    ASSERT_EQ(Sim(a + " --export-save " + At("code.txt").string()), 0);
    const std::string code = ReadAll(At("code.txt"));
    EXPECT_TRUE(code.starts_with("RLS"));
    // The first newline is also the last character. Empty text would pass this line, as both sides
    // would be npos, but it fails the prefix check above.
    EXPECT_EQ(code.find('\n'), code.size() - 1) << "one line";

    ASSERT_EQ(Sim(b + " --seconds 1"), 0);  // b has a game of its own, which is kept
    ASSERT_EQ(Sim(b + " --import-save " + At("code.txt").string()), 0);
    // Equality of the whole tables means the import replaces the game in b; a row left over from
    // b's own game would show here.
    EXPECT_EQ(Table("b"), Table("a"));
    EXPECT_EQ(engine::FileBackups(At("b")).List().size(), 1u) << "b's own game, kept first";
    EXPECT_EQ(Sim(b + " --seconds 30 --bot greedy"), 0) << "and the imported game plays on";
}

TEST_F(SimSaveTransferTest, WhatCannotBeExportedOrImportedChangesNothing) {
    const std::string a = "--data-dir " + At("a").string();
    std::string err;
    // Nothing has been played in a yet. The refusal must come before the output file is created,
    // which the check for code.txt below confirms.
    EXPECT_EQ(Sim(a + " --export-save " + At("code.txt").string(), &err), 5);
    EXPECT_NE(err.find("no saved game"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(At("code.txt")));

    ASSERT_EQ(Sim(a + " --seconds 30 --bot greedy"), 0);
    // Taken before both failing imports, so one comparison at the end covers the two of them.
    const engine::PreferenceTable before = Table("a");
    std::ofstream(At("foreign.txt")) << "not a code at all\n";
    // Status 5 stands for content that is refused, while the missing file below ends with 2.
    EXPECT_EQ(Sim(a + " --import-save " + At("foreign.txt").string(), &err), 5);
    EXPECT_NE(err.find("not a Rushline save code"), std::string::npos) << err;
    EXPECT_EQ(Sim(a + " --import-save " + At("missing.txt").string(), &err), 2);
    EXPECT_EQ(Table("a"), before);
    // A successful import leaves a backup of the old game, so an empty list shows that the refused
    // ones did not get that far.
    EXPECT_TRUE(engine::FileBackups(At("a")).List().empty());
}

TEST(SimSaveTransferOptionsTest, TheTransfersPlayNothing) {
    using sim::SimOptionsParser;
    const auto ok = SimOptionsParser::Parse({"--export-save", "x.txt"});
    ASSERT_TRUE(ok.options) << ok.error;
    EXPECT_EQ(ok.options->exportSavePath, "x.txt");
    // Each list breaks one rule: two transfers at once, a transfer with a playing time, a transfer
    // with --state, and an empty path.
    for (const auto& args : {std::vector<std::string>{"--export-save", "x", "--import-save", "y"},
                             std::vector<std::string>{"--import-save", "y", "--seconds", "5"},
                             std::vector<std::string>{"--export-save", "x", "--state"},
                             std::vector<std::string>{"--export-save", ""}}) {
        std::string line;
        for (const std::string& arg : args) {
            line += arg + " ";
        }
        SCOPED_TRACE(line);
        EXPECT_FALSE(SimOptionsParser::Parse(args).options);
    }
}

}  // namespace
