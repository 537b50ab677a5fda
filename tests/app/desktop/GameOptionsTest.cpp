// The desktop game's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/GameOptions.h"

namespace desktop {
namespace {

using Args = std::vector<std::string>;

TEST(GameOptionsTest, DefaultsToAPortraitWindowRunningUntilClosed) {
    const auto r = GameOptionsParser::Parse(Args{});
    // An ASSERT, because the lines below dereference the optional and must not run when parsing
    // failed.
    ASSERT_TRUE(r.options.has_value()) << r.error;
    EXPECT_EQ(r.options->width, 540);
    EXPECT_EQ(r.options->height, 960);
    EXPECT_EQ(r.options->frames, 0);
    EXPECT_FALSE(r.options->fixedStep);
    EXPECT_TRUE(r.options->scene.empty());
    EXPECT_TRUE(r.options->taps.empty());
}

TEST(GameOptionsTest, ReadsTheScreenshotRun) {
    // Mixes both spellings, "--scene sample" and "--frames=30", and repeats --tap, whose values
    // collect in the order given. "270,620@10" is a tap at x 270, y 620 in frame 10, and
    // "1.5,2@30" shows that coordinates may be fractions.
    const auto r = GameOptionsParser::Parse(Args{
        "--scene", "sample", "--frames=30", "--fixed-step", "--screenshot", "out.png", "--tap",
        "270,620@10", "--tap=1.5,2@30", "--width", "720", "--height=1280", "--data-dir", "/tmp/d"});
    ASSERT_TRUE(r.options.has_value()) << r.error;
    const GameOptions& o = *r.options;
    EXPECT_EQ(o.scene, "sample");
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.fixedStep);
    EXPECT_EQ(o.screenshotPath, "out.png");
    ASSERT_EQ(o.taps.size(), 2u);
    EXPECT_FLOAT_EQ(o.taps[0].x, 270.0f);
    EXPECT_FLOAT_EQ(o.taps[0].y, 620.0f);
    EXPECT_EQ(o.taps[0].frame, 10);
    EXPECT_FLOAT_EQ(o.taps[1].x, 1.5f);
    EXPECT_EQ(o.taps[1].frame, 30);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(GameOptionsParser::Parse(Args{"--help"}).options->help);
}

// Where the panel is built in, the flag is accepted but changes nothing, since the option is
// already on. It takes no value either: "=off" is an error, not a way to hide the panel.
TEST(GameOptionsTest, ADevelopersBuildHasTheTuningPanelWithoutAsking) {
    // A player's build refuses the flag: tests/app/playersbuild checks that form.
    if (!GameOptionsParser::TuningPanelByDefault()) {
        GTEST_SKIP() << "a player's build (configured without RUSHLINE_TUNING_PANEL)";
    }
    EXPECT_TRUE(GameOptionsParser::Parse(Args{}).options->tuningPanel);
    EXPECT_TRUE(GameOptionsParser::Parse(Args{"--tuning-panel"}).options->tuningPanel);
    EXPECT_NE(GameOptionsParser::Usage().find("--tuning-panel"), std::string::npos);
    const auto overridden = GameOptionsParser::Parse(Args{"--tuning-panel=off"});
    EXPECT_FALSE(overridden.options.has_value());
    EXPECT_NE(overridden.error.find("tuning-panel was given a disallowed flag override"),
              std::string::npos)
        << overridden.error;
}

TEST(GameOptionsTest, BadArgumentsAreExplained) {
    struct Case {
        Args args;
        const char* mentions;
    };
    // Each row pairs a bad command line with a fragment its error must contain, leaving the rest
    // of the wording free to change. Some rows break a single value, such as width 10 or height
    // 99999 outside 64 to 8192. Others break a combination: a tap in frame 9 of a 5-frame run, or
    // a screenshot without a frame count. The "nan" row matters because every ordered comparison
    // with NaN is false, so a plain "less than zero" check would let it through.
    for (const Case& c : {
             Case{{"--frames"}, "--frames: 1 required N missing"},
             Case{{"--frames", "0"}, "--frames"},
             Case{{"--frames", "ten"}, "'ten'"},
             Case{{"--frames", "5x"}, "'5x'"},
             Case{{"--width", "10"}, "64 to 8192"},
             Case{{"--height", "99999"}, "64 to 8192"},
             Case{{"--screenshot", "a.png"}, "needs --frames"},
             Case{{"--screenshot="}, "--screenshot: 1 required FILE missing"},
             Case{{"--screenshot", ""}, "file name"},
             Case{{"--tap", "10,10"}, "X,Y@FRAME"},
             Case{{"--tap", "10@3,4"}, "X,Y@FRAME"},
             Case{{"--tap", "-1,4@3"}, "X,Y@FRAME"},
             Case{{"--tap", "1,4@0"}, "X,Y@FRAME"},
             Case{{"--tap", "nan,4@2"}, "X,Y@FRAME"},
             Case{{"--frames", "5", "--tap", "1,1@9"}, "after the last frame"},
             Case{{"--scene", ""}, "scene name"},
             Case{{"--fixed-step=yes"}, "fixed-step was given a disallowed flag override"},
             Case{{"--fullscreen"}, "unknown argument '--fullscreen'"},
             Case{{"game.exe"}, "unknown argument"},
             Case{{"--safe-area-insets", "10,20"}, "TOP,RIGHT,BOTTOM,LEFT"},
             Case{{"--notch=yes"}, "notch was given a disallowed flag override"},
             Case{{"--notch", "--safe-area-insets", "1,2,3,4"}, "excludes"},
         }) {
        const auto r = GameOptionsParser::Parse(c.args);
        // The expected fragment is printed on failure to tell which row was accepted.
        EXPECT_FALSE(r.options.has_value()) << c.mentions;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
    EXPECT_NE(GameOptionsParser::Usage().find("--screenshot FILE"), std::string::npos);
}

TEST(GameOptionsTest, SimulatedSafeAreasCutThePhoneEdges) {
    const auto notch = GameOptionsParser::Parse(Args{"--notch"});
    ASSERT_TRUE(notch.options.has_value()) << notch.error;
    ASSERT_TRUE(notch.options->safeArea.has_value());
    // Only the direction of the cut is checked, not its size, so the simulated phone's
    // measurements can change without breaking this test.
    const engine::Rect notched = notch.options->safeArea->SafeArea(1000, 2000);
    EXPECT_LT(notched.height, 2000.0f);
    EXPECT_GT(notched.y, 0.0f);  // the home indicator is cut from the bottom too

    const auto insets = GameOptionsParser::Parse(Args{"--safe-area-insets", "100,0,50,0"});
    ASSERT_TRUE(insets.options.has_value()) << insets.error;
    ASSERT_TRUE(insets.options->safeArea.has_value());
    // The insets are top 100, right 0, bottom 50, left 0. Since y counts up from the bottom edge,
    // the area starts at 50, and its height is 2000 - 100 - 50 = 1850 while the full width of 1000
    // remains.
    EXPECT_EQ(insets.options->safeArea->SafeArea(1000, 2000), (engine::Rect{0, 50, 1000, 1850}));

    // With neither option the optional stays empty, which differs from holding insets of zero.
    const auto none = GameOptionsParser::Parse(Args{});
    EXPECT_FALSE(none.options->safeArea.has_value()) << "the window's own safe area: all of it";
}

}  // namespace
}  // namespace desktop
