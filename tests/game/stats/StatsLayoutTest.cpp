// Where the stats button and the popup land on the screens the game runs on, with and without a
// notch: the button inside the safe area, clear of the header's texts and of the settings button,
// and opening the popup with a tap; the popup's panel, its title and its close button inside the
// safe area.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

// Widths, heights and insets are all in the same pixels. There is no side inset, so the safe area
// spans the full width of each screen.
struct ScreenCase {
    const char* what;
    int width;  ///< pixels
    int height;
    float topInset;  ///< cut from the safe area by a notch
    float bottomInset;
};

constexpr ScreenCase kScreens[] = {
    {"desktop window", 1080, 1920, 0.0f, 0.0f},
    {"small window", 540, 960, 0.0f, 0.0f},
    {"tall phone with a notch", 1170, 2532, 141.0f, 102.0f},
    {"short phone with a notch", 1080, 1920, 132.0f, 90.0f},
    {"tablet", 1536, 2048, 72.0f, 60.0f},
    {"old small phone", 640, 1136, 40.0f, 0.0f},
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: with x ranges
// 0 to 100 and 100 to 200, 100 < 100 fails.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    // Half a pixel is allowed at each edge, so rounding in a scaled layout does not fail the test.
    constexpr float kSlack = 0.5f;
    return inner.XMin() >= outer.XMin() - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
           inner.YMin() >= outer.YMin() - kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

std::string Describe(const engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) +
           " x " + std::to_string(r.height);
}

TEST(StatsLayoutTest, TheButtonAndThePopupFitEveryScreenInsideItsSafeArea) {
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.what);
        // Both settings are static, not part of the world built below, so they are set again for
        // every screen before the scene loads.
        game::TutorialProgress::SetCurrentStep(0);
        game::AdminPanel::SetAutoMoveCamera(true);
        shelltest::ShellWorld w({.screenWidth = c.width, .screenHeight = c.height});
        // The rectangle starts at the bottom inset and y grows upwards. On the tall phone it runs
        // from 102 to 2391: a height of 2532 - 141 - 102 = 2289.
        const engine::Rect safe{0.0f, c.bottomInset, static_cast<float>(c.width),
                                static_cast<float>(c.height) - c.topInset - c.bottomInset};
        // The harness options carry only the size here, so the notch is given to the platform
        // separately, before the scene is loaded and laid out.
        w.platform->SetSurface(
            {.width = c.width, .height = c.height, .dpi = 440.0f, .safeArea = safe});
        game::GameScenes::Register(w.Rt(), {.shell = true});
        w.Rt().LoadScene(game::SampleScene::kName);
        w.h.RunSeconds(1.1);

        // An ASSERT cannot be used in a lambda that returns a value, so a missing object is
        // recorded by EXPECT and an empty rectangle lets the other checks run.
        const auto rectOf = [&w](const std::string& path) {
            engine::GameObject* o = w.h.Find(path);
            EXPECT_NE(o, nullptr) << path;
            return o != nullptr ? o->GetComponent<engine::RectTransform>()->ScreenRect()
                                : engine::Rect{};
        };
        const engine::Rect button = rectOf("HudCanvas/Header/StatsButton");
        EXPECT_TRUE(Inside(button, safe)) << Describe(button);
        for (const char* text : {"LevelName", "Progress", "Money", "MoneyPerSec"}) {
            const engine::Rect r = rectOf(std::string("HudCanvas/Header/") + text);
            EXPECT_FALSE(Overlap(button, r)) << text << " at " << Describe(r);
        }
        // The settings button belongs to another canvas, so the two can be compared only as screen
        // rectangles.
        EXPECT_FALSE(Overlap(button, rectOf("ShellCanvas/SafeArea/SettingsButton")));

        // A failed ASSERT ends the whole test, so the screens after this one are not tried.
        ASSERT_TRUE(w.h.TapObject("HudCanvas/Header/StatsButton"));
        const std::string panel = "ShellCanvas/Popups/StatsPopup/SafeArea/Panel";
        ASSERT_TRUE(w.h.Find(panel) != nullptr && w.h.Find(panel)->ActiveInHierarchy());
        for (const std::string& part : {panel, panel + "/Title", panel + "/Close"}) {
            const engine::Rect r = rectOf(part);
            EXPECT_TRUE(Inside(r, safe)) << part << " at " << Describe(r);
        }
    }
}

}  // namespace
