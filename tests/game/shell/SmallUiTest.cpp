// The small UI behaviours of the shell: the two safe-area fits.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Screen.h"
#include "game/shell/SafeArea.h"
#include "game/shell/SafeAreaFilter.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using engine::Vector2;

// SafeArea shortens its rectangle by the unsafe strip; SafeAreaFilter anchors it to the safe
// area. Screens are in pixels; the canvas's reference is 1080 × 1920.
struct SafeCase {
    const char* what;
    int width, height;
    engine::Rect safe;
    float expectedHeightDelta;  ///< canvas units
    Vector2 anchorMin, anchorMax;
};

class SafeAreaTest : public ::testing::TestWithParam<SafeCase> {};

TEST_P(SafeAreaTest, FitsTheSafeArea) {
    const SafeCase& c = GetParam();
    engine::Harness h({.screenWidth = c.width, .screenHeight = c.height});
    h.GetScreen().SetSafeArea(c.safe);
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::RectTransform* shortened =
        uitest::MakeRect(h.Rt(), &canvas->GetGameObject(), "Shortened", {0, 0}, {500, 500});
    shortened->Stretch();
    shortened->GetGameObject().AddComponent<game::SafeArea>();
    engine::RectTransform* fitted =
        uitest::MakeRect(h.Rt(), &canvas->GetGameObject(), "Fitted", {0, 0}, {0, 0});
    fitted->GetGameObject().AddComponent<game::SafeAreaFilter>();
    h.RunFrames(1);

    EXPECT_FLOAT_EQ(shortened->sizeDelta.x, 0.0f) << c.what;
    EXPECT_NEAR(shortened->sizeDelta.y, c.expectedHeightDelta, 1e-3f) << c.what;
    EXPECT_NEAR(fitted->anchorMin.x, c.anchorMin.x, 1e-6f) << c.what;
    EXPECT_NEAR(fitted->anchorMin.y, c.anchorMin.y, 1e-6f) << c.what;
    EXPECT_NEAR(fitted->anchorMax.x, c.anchorMax.x, 1e-6f) << c.what;
    EXPECT_NEAR(fitted->anchorMax.y, c.anchorMax.y, 1e-6f) << c.what;

    // On screen the shortened rectangle is exactly the unsafe strip shorter than the screen.
    EXPECT_NEAR(shortened->ScreenRect().height, c.safe.height, 0.5f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SafeAreaTest,
    ::testing::Values(
        SafeCase{"all safe", 1080, 1920, {0, 0, 1080, 1920}, 0.0f, {0, 0}, {1, 1}},
        SafeCase{"notch at the top", 1080, 1920, {0, 0, 1080, 1800}, -120.0f, {0, 0}, {1, 0.9375f}},
        SafeCase{"notch and home bar",
                 1080,
                 1920,
                 {0, 60, 1080, 1740},
                 -180.0f,
                 {0, 0.03125f},
                 {1, 0.9375f}},
        SafeCase{"rounded corners at the sides",
                 1080,
                 1920,
                 {40, 0, 1000, 1920},
                 0.0f,
                 {40.0f / 1080.0f, 0},
                 {1040.0f / 1080.0f, 1}},
        // 2160 × 3840 draws two pixels per canvas unit: 240 unsafe pixels are 120 units.
        SafeCase{"twice the reference size",
                 2160,
                 3840,
                 {0, 0, 2160, 3600},
                 -120.0f,
                 {0, 0},
                 {1, 0.9375f}}),
    [](const ::testing::TestParamInfo<SafeCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

}  // namespace

namespace {

TEST(SafeAreaChangeTest, BothFitsFollowALaterChangeOfTheSafeArea) {
    // The scene is built before the platform's first report; a phone can also be turned.
    engine::Harness h;
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::RectTransform* shortened =
        uitest::MakeRect(h.Rt(), &canvas->GetGameObject(), "Shortened", {0, 0}, {500, 500});
    shortened->Stretch();
    shortened->GetGameObject().AddComponent<game::SafeArea>();
    engine::RectTransform* fitted =
        uitest::MakeRect(h.Rt(), &canvas->GetGameObject(), "Fitted", {0, 0}, {0, 0});
    fitted->GetGameObject().AddComponent<game::SafeAreaFilter>();
    h.RunFrames(1);
    ASSERT_FLOAT_EQ(fitted->anchorMax.y, 1.0f);

    h.GetScreen().SetSafeArea({0, 0, 1080, 1800});
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(fitted->anchorMax.y, 0.9375f);
    EXPECT_FLOAT_EQ(shortened->sizeDelta.y, -120.0f);

    h.GetScreen().SetSize(1920, 1080);  // turned: the whole screen is safe again
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(fitted->anchorMax.y, 1.0f);
    EXPECT_FLOAT_EQ(shortened->sizeDelta.y, 0.0f);
}

}  // namespace
