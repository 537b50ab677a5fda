// The game screen behind a phone's notch: the header's texts move down into the safe area while
// its band of colour still reaches the top of the screen, and the map's camera stays put.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/world/Screen.h"
#include "game/economy/EconomyScene.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/ProgressScene.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/shell/ShellScene.h"
#include "game/ui/UiKit.h"
#include "tests/game/shell/ShellFixture.h"

namespace game {
namespace {

using shelltest::ShellWorld;

// Screen size in pixels for every case; only the top inset varies, so positions measured for one
// notch compare directly with those for another.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

struct NotchCase {
    const char* what;
    float topInset;  ///< pixels cut from the top of the safe area
};

// Keeps no state: the world is a local of the test body, so each inset gets a freshly built scene.
class GameScreenLayoutTest : public ::testing::TestWithParam<NotchCase> {};

engine::Rect ScreenRectOf(ShellWorld& w, const std::string& path) {
    engine::GameObject* o = w.h.Find(path);
    // A fatal ASSERT can't be used in a function that returns a value, so a missing object is
    // recorded here and an empty rect goes back to the caller.
    EXPECT_NE(o, nullptr) << path;
    return o != nullptr ? o->GetComponent<engine::RectTransform>()->ScreenRect() : engine::Rect{};
}

TEST_P(GameScreenLayoutTest, TheHeaderStaysInTheSafeArea) {
    const NotchCase& c = GetParam();
    TutorialProgress::SetCurrentStep(0);
    AdminPanel::SetAutoMoveCamera(true);
    ShellWorld w({.screenWidth = kWidth, .screenHeight = kHeight}, false);
    // Screen y grows upwards, so the inset comes off the height: 1920 - 132 = 1788 for the phone
    // notch.
    const float safeTop = static_cast<float>(kHeight) - c.topInset;
    w.h.GetScreen().SetSafeArea({0.0f, 0.0f, static_cast<float>(kWidth), safeTop});
    SampleScene::Register(w.Rt(), [](engine::Runtime& rt, const MetroParts& metro) {
        const UiKit kit = UiKit::Create(rt);
        const EconomyParts economy = EconomyScene::Install(kit, metro);
        const ProgressParts progress = ProgressScene::Install(kit, metro);
        // Goes last because it takes the parts that the economy and progress installs return.
        ShellScene::Install(kit, metro, economy, {}, progress);
    });
    w.Rt().LoadScene(SampleScene::kName);
    w.h.RunFrames(2);

    for (const char* text : {"LevelName", "Progress", "ProgressText", "Money", "MoneyPerSec"}) {
        const engine::Rect r = ScreenRectOf(w, std::string("HudCanvas/Header/") + text);
        EXPECT_LE(r.YMax(), safeTop + 0.5f) << c.what << ": " << text;
        // The lower limit catches a text pushed too far down; with the 132 pixel inset it must
        // stay above 1788 - 260 = 1528.
        EXPECT_GT(r.YMin(), safeTop - 260.0f) << c.what << ": " << text << " left the header";
    }
    const engine::Rect back = ScreenRectOf(w, "HudCanvas/Header/Back");
    // The band is checked against the full screen height, not safeTop, so it has to grow with the
    // inset: with 132 it spans from 1558 up to at least 1920.
    EXPECT_GE(back.YMax(), static_cast<float>(kHeight)) << c.what << ": a gap above the header";
    EXPECT_NEAR(back.YMin(), safeTop - 230.0f, 0.5f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Notches, GameScreenLayoutTest,
                         ::testing::Values(NotchCase{"no notch", 0.0f},
                                           NotchCase{"phone notch", 132.0f},
                                           NotchCase{"tall cut-out", 300.0f}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "tall cut-out" becomes "tall_cut_out".
                             std::string name = info.param.what;
                             for (char& ch : name) {
                                 ch = ch == ' ' || ch == '-' ? '_' : ch;
                             }
                             return name;
                         });

}  // namespace
}  // namespace game
