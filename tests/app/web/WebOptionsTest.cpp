/*
 * Feeds query strings to WebOptions::Parse and checks the fields of the result. Good parameters
 * fill their field, and unknown ones are passed over in silence. A known parameter with a bad
 * value leaves its default in place and adds a warning, so parsing goes on and returns usable
 * options.
 */
#include <gtest/gtest.h>

#include "app/web/WebOptions.h"

using web::WebOptions;

TEST(WebOptionsTest, AnEmptyAddressStartsTheGameNormally) {
    // The inputs cover no query at all, a lone question mark, empty parameters between separators,
    // and parameters that the parser does not know.
    for (const char* query : {"", "?", "?&&", "utm_source=share&fbclid=abc"}) {
        const WebOptions o = WebOptions::Parse(query);
        EXPECT_TRUE(o.scene.empty()) << query;
        EXPECT_EQ(o.frames, 0) << query;
        EXPECT_FALSE(o.fixedStep || o.screenshot || o.safeArea) << query;
        EXPECT_FALSE(o.tuningPanel) << query << ": players never get the tuning panel";
        EXPECT_EQ(o.storageKey, "rushline.preferences") << query;
        EXPECT_TRUE(o.eventLogSuffix.empty()) << query;
        EXPECT_TRUE(o.warnings.empty()) << query << ": unknown parameters are not errors";
    }
}

TEST(WebOptionsTest, TheTestAddressReadsLikeTheDesktopCommandLine) {
    // The two literals join into one query, so the store value reads test-1. In the second tap %2C
    // decodes to a comma, which makes it 10.5,20 at frame 11.
    const WebOptions o = WebOptions::Parse(
        "?scene=sample&frames=30&fixed-step&screenshot&tap=270,620@10&tap=10.5%2C20@11&store=test-"
        "1&notch&tuning-panel");
    EXPECT_EQ(o.scene, "sample");
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.fixedStep);
    EXPECT_TRUE(o.screenshot);
    // Asserted and not just expected, because the lines below index both taps.
    ASSERT_EQ(o.taps.size(), 2u);
    EXPECT_EQ(o.taps[0].x, 270.0f);
    EXPECT_EQ(o.taps[0].y, 620.0f);
    EXPECT_EQ(o.taps[0].frame, 10);
    EXPECT_EQ(o.taps[1].x, 10.5f) << "percent escapes are decoded";
    EXPECT_EQ(o.taps[1].frame, 11);
    EXPECT_EQ(o.storageKey, "rushline.preferences.test-1");
    EXPECT_EQ(o.eventLogSuffix, ".test-1");
    EXPECT_TRUE(o.tuningPanel);
    ASSERT_TRUE(o.safeArea);
    EXPECT_EQ(o.safeArea->SafeArea(1080, 1920),
              engine::SafeAreaSimulation::Notch().SafeArea(1080, 1920));
    EXPECT_TRUE(o.warnings.empty());

    const WebOptions insets =
        WebOptions::Parse("safe-area-insets=132,0,102,0&scene=Sample+Scene&fixed-step=1");
    ASSERT_TRUE(insets.safeArea);
    // The third inset, 102, becomes the y offset, and 132 and 102 both come off the height: 2436 -
    // 132 - 102 leaves 2202. The full width stays because the other two insets are 0.
    EXPECT_EQ(insets.safeArea->SafeArea(1125, 2436),
              (engine::Rect{0, 102, 1125, 2436 - 132 - 102}));
    // A plus sign in a query stands for a space.
    EXPECT_EQ(insets.scene, "Sample Scene");
    EXPECT_TRUE(insets.fixedStep);
}

TEST(WebOptionsTest, ValuesThatDoNotParseAreIgnoredWithAWarning) {
    // Each entry holds a single bad value. Among them are numbers out of range, a tap without a
    // frame or with frame 0, a NaN coordinate, storage names with path or space characters, and
    // flags given a word that is not accepted.
    const char* bad[] = {
        "frames=0",         "frames=ten",    "frames=-5",
        "frames=100000001", "tap=1,2",       "tap=a,b@3",
        "tap=-1,2@3",       "tap=1,2@0",     "tap=1,2@",
        "tap=nan,2@3",      "scene=",        "store=",
        "store=../../etc",  "store=a%20b",   "safe-area-insets=1,2,3",
        "screenshot=yes",   "fixed-step=no", "tuning-panel=off",
    };
    for (const char* query : bad) {
        const WebOptions o = WebOptions::Parse(query);
        // Exactly one warning per bad value; the assertion also guards the index on the next line.
        ASSERT_EQ(o.warnings.size(), 1u) << query;
        EXPECT_NE(o.warnings[0].find("ignored"), std::string::npos) << o.warnings[0];
        EXPECT_EQ(o.frames, 0) << query;
        EXPECT_TRUE(o.taps.empty()) << query;
        EXPECT_EQ(o.storageKey, "rushline.preferences") << query;
        EXPECT_FALSE(o.screenshot || o.fixedStep || o.safeArea || o.tuningPanel) << query;
    }
    // A broken escape is kept as it stands.
    EXPECT_EQ(WebOptions::Parse("scene=a%zzb%4").scene, "a%zzb%4");
}
