/*
 * Checks which directory is chosen for the game's data and how the store's path is made from it.
 * The parameterised cases set the environment variables through a guard object, resolve the
 * directory and compare it with a place below a scratch directory. The tests after them cover the
 * file path itself: creating the directory, a relative flag, and a directory that cannot be made.
 * Environment variables and the current directory belong to the whole process, so both are put
 * back after use.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>
#include <string>

#include "PrefsTestSupport.h"
#include "engine/prefs/PreferencesPath.h"

using engine::ResolveDataDirectory;
using engine::ResolvePreferencesPath;
namespace fs = std::filesystem;

namespace {

// Sets the variables for one test and puts the old values back afterwards.
class Environment {
public:
    // Copies the old value before Put changes it, because the pointer from getenv may not outlive
    // a setenv. A variable that was not set is remembered as nullopt, so the destructor removes it
    // again instead of leaving it empty.
    explicit Environment(std::map<std::string, std::optional<std::string>> values) {
        for (const auto& [name, value] : values) {
            const char* old = getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            Put(name, value);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            Put(name, value);
        }
    }

private:
    static void Put(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            // The 1 allows overwriting; with 0 an existing variable would keep its value, both
            // here and when the old one is put back.
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

// In the optional fields nullopt means not given, while "" means given but empty.
struct PathCase {
    const char* name;
    std::optional<std::string> flag, dataDir, xdg, home;
    const char* expected;  ///< below the scratch directory
};

class PreferencesPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PreferencesPathTest, PicksTheFirstGivenLocation) {
    prefs_test::ScratchDir dir;
    const PathCase& c = GetParam();
    // Empty and missing values pass through unchanged. Joining "" to the scratch path would give a
    // real directory and the empty case would no longer be tested.
    auto under = [&](const std::optional<std::string>& v) {
        return v && !v->empty() ? std::optional<std::string>((dir / *v).string()) : v;
    };
    // "rel:relative/xdg" loses its four-character prefix and stays the relative path
    // "relative/xdg"; other values are placed below the scratch directory.
    std::optional<std::string> xdg =
        c.xdg && c.xdg->starts_with("rel:") ? std::optional(c.xdg->substr(4)) : under(c.xdg);
    // Sets or clears all three variables in every case, so the values of the machine running the
    // test cannot decide the result.
    Environment env(
        {{"RUSHLINE_DATA_DIR", under(c.dataDir)}, {"XDG_DATA_HOME", xdg}, {"HOME", under(c.home)}});
    EXPECT_EQ(ResolveDataDirectory(under(c.flag)), dir / c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Order, PreferencesPathTest,
    ::testing::Values(
        PathCase{"FlagBeatsEverything", "flag", "env", "xdg", "home", "flag"},
        PathCase{"EnvironmentBeatsXdg", std::nullopt, "env", "xdg", "home", "env"},
        PathCase{"XdgBeatsHome", std::nullopt, std::nullopt, "xdg", "home", "xdg/rushline"},
        PathCase{"HomeLast", std::nullopt, std::nullopt, std::nullopt, "home",
                 "home/.local/share/rushline"},
        PathCase{"EmptyValuesCountAsUnset", "", "", "", "home", "home/.local/share/rushline"},
        PathCase{"RelativeXdgIsIgnored", std::nullopt, std::nullopt, "rel:relative/xdg", "home",
                 "home/.local/share/rushline"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferencesPathFileTest, CreatesTheDirectoryAndMakesARelativeFlagAbsolute) {
    prefs_test::ScratchDir dir;
    const fs::path old = fs::current_path();
    fs::current_path(dir.Path());
    const fs::path file = ResolvePreferencesPath(std::string("saves/run1"));
    // Goes back before the checks, so that they see whether the returned path holds without the
    // directory it was resolved in.
    fs::current_path(old);
    EXPECT_EQ(file, dir / "saves/run1/preferences.sqlite");
    EXPECT_TRUE(fs::is_directory(dir / "saves/run1"));
}

TEST(PreferencesPathFileTest, ADirectoryThatCannotBeMadeIsLoggedAndStillReturned) {
    prefs_test::ScratchDir dir;
    // A plain file stands where a parent directory is needed, so creating "file/sub" must fail.
    prefs_test::WriteAll(dir / "file", "x");
    prefs_test::LogCatcher log;
    EXPECT_EQ(ResolvePreferencesPath((dir / "file/sub").string()),
              dir / "file/sub/preferences.sqlite");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find((dir / "file/sub").string()), std::string::npos);
}

}  // namespace
