/*
 * Checks the simulator's command-line parser: a list of argument strings goes in, and the result
 * holds either filled-in options or an error text. The cases cover the defaults, one line that
 * mixes both ways of giving a value, a table of lines that must be refused, and the usage text.
 * Each case calls the parser on its own input, so no state is shared and the order of the tests
 * does not matter.
 */
#include "app/sim/SimOptions.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(SimOptions, DefaultsWithoutArguments) {
    const auto r = SimOptionsParser::Parse(std::vector<std::string>{});
    ASSERT_TRUE(r.options.has_value());
    EXPECT_EQ(r.options->fps, 60);
    EXPECT_EQ(r.options->bot, SimBotKind::None);
    EXPECT_TRUE(r.options->dataDir.empty());
    EXPECT_TRUE(r.options->reportPath.empty());
    EXPECT_FALSE(r.options->printState);
    EXPECT_FALSE(r.options->ads);
    EXPECT_FALSE(r.options->awaySeconds.has_value());
}

// Values come either as the next argument ("--fps", "30") or after an equals sign ("--seed=42"),
// while --state and --ads take none.
TEST(SimOptions, ReadsEveryOptionInBothSpellings) {
    const auto r = SimOptionsParser::Parse(std::vector<std::string>{
        "--data-dir", "/tmp/x", "--seconds=3600", "--fps", "30", "--seed=42", "--bot", "greedy",
        "--report", "out.csv", "--state", "--save-log", "saves.jsonl", "--ads", "--away=7200"});
    ASSERT_TRUE(r.options.has_value()) << r.error;
    EXPECT_EQ(r.options->dataDir, "/tmp/x");
    EXPECT_EQ(r.options->seconds, 3600.0);
    EXPECT_EQ(r.options->fps, 30);
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_EQ(r.options->bot, SimBotKind::Greedy);
    EXPECT_EQ(r.options->reportPath, "out.csv");
    EXPECT_TRUE(r.options->printState);
    EXPECT_EQ(r.options->saveLogPath, "saves.jsonl");
    EXPECT_TRUE(r.options->ads);
    EXPECT_EQ(r.options->awaySeconds, 7200.0);
}

TEST(SimOptions, RejectsBadCommandLinesWithAReason) {
    // Each row is one whole command line. Only the presence of some error text is checked, so keep
    // a new row wrong in a single way, or the test cannot tell which rule refused it.
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds"},         {"--seconds", "-1"},
        {"--seconds", "abc"},  {"--seconds", "inf"},
        {"--seconds", "1e10"}, {"--seconds", "0x10"},
        {"--seconds", " 5"},   {"--fps", "0"},
        {"--fps", "2.5"},      {"--fps", "100000"},
        {"--seed", "-3"},      {"--seed", "x"},
        {"--bot", "smart"},    {"--bot"},
        {"--data-dir", ""},    {"--report="},
        {"--frobnicate"},      {"extra"},
        {"--state=yes"},       {"--save-log"},
        {"--ads=no"},          {"--away"},
        {"--away", "-60"},     {"--away", "soon"},
        {"--away", "nan"},
    };
    for (const auto& args : bad) {
        const auto r = SimOptionsParser::Parse(args);
        EXPECT_FALSE(r.options.has_value()) << args.front();
        EXPECT_FALSE(r.error.empty()) << args.front();
    }
}

TEST(SimOptions, UsageNamesEveryOption) {
    const std::string usage = SimOptionsParser::Usage();
    for (const char* name : {"--data-dir", "--seconds", "--fps", "--seed", "--bot", "--report",
                             "--state", "--save-log", "--ads", "--away"}) {
        EXPECT_NE(usage.find(name), std::string::npos) << name;
    }
    // A player reads it: it speaks of the game, not of the engine's scenes.
    EXPECT_NE(usage.find("Plays the game "), std::string::npos) << usage;
    // Leaving out the first letter catches both "scene" and "Scene".
    EXPECT_EQ(usage.find("cene"), std::string::npos) << usage;
}

}  // namespace
}  // namespace sim
