// A player's build, whatever this one was configured with: the command line and the page
// address compiled without RUSHLINE_TUNING_PANEL (see tests/CMakeLists.txt) offer no way to the
// developer's tuning panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/PlayFlags.h"
#include "app/desktop/GameOptions.h"
#include "app/web/WebOptions.h"

namespace {

using Args = std::vector<std::string>;
using desktop::GameOptionsParser;

// Confirms the premise of the tests below: the shared flag and the desktop parser's default both
// report no panel.
TEST(PlayersBuildTest, IsCompiledWithoutTheTuningPanel) {
    ASSERT_FALSE(app::PlayFlags::HasTuningPanel());
    EXPECT_FALSE(GameOptionsParser::TuningPanelByDefault());
}

TEST(PlayersBuildTest, TheDesktopRefusesTheTuningPanelFlag) {
    // Parsed without the flag first, so that the refusals below can be put down to the flag and
    // not to "--frames 3".
    const auto plain = GameOptionsParser::Parse(Args{"--frames", "3"});
    ASSERT_TRUE(plain.options.has_value()) << plain.error;
    EXPECT_FALSE(plain.options->tuningPanel);

    for (const Args& args : {Args{"--tuning-panel"}, Args{"--frames", "3", "--tuning-panel"},
                             Args{"--tuning-panel=on"}}) {
        // The tuning flag is last in every row, so the trace names the form that failed.
        SCOPED_TRACE(args.back());
        const auto r = GameOptionsParser::Parse(args);
        EXPECT_FALSE(r.options.has_value()) << "the entry point ends with status 2";
        EXPECT_NE(r.error.find("--tuning-panel"), std::string::npos) << r.error;
    }
    // Searches for "tuning" rather than the whole flag, so a description that mentions it would
    // fail too.
    EXPECT_EQ(GameOptionsParser::Usage().find("tuning"), std::string::npos)
        << GameOptionsParser::Usage();
}

// Unlike the desktop, the page drops the parameter without an error or a warning, whether or not
// it has a value or the query starts with "?".
TEST(PlayersBuildTest, TheShippedPageIgnoresTheTuningPanelParameter) {
    for (const char* query :
         {"?tuning-panel", "frames=30&tuning-panel&notch", "tuning-panel=1", "tuning-panel=off"}) {
        SCOPED_TRACE(query);
        const web::WebOptions o = web::WebOptions::Parse(query);
        EXPECT_FALSE(o.tuningPanel);
        EXPECT_TRUE(o.warnings.empty()) << "unknown parameters are not errors";
    }
    // The parameters around it still count.
    const web::WebOptions o = web::WebOptions::Parse("frames=30&tuning-panel&notch");
    // One parameter stands before the ignored one and one after it, which shows that parsing
    // carries on past it.
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.safeArea.has_value());
}

}  // namespace
