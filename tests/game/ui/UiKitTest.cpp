// The kit's widgets as the parts use them: buttons that click through the scene's feedback (and
// plain ones that do not), and a popup frame that is hidden, blocks the game and closes.
#include "game/ui/UiKit.h"

#include <gtest/gtest.h>

#include "engine/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ScalableButton.h"
#include "game/ui/UiFeedback.h"

namespace {

using game::Palette;
using game::UiKit;

// The two buttons go through the same steps side by side, so a difference in the results comes
// from the kit method that made each one.
TEST(UiKitTest, KitButtonsShrinkAndClickThroughTheFeedbackToolButtonsDoNeither) {
    engine::Harness h;
    const UiKit kit = UiKit::Create(h.Rt());
    int feedback = 0;
    kit.Feedback().click.Connect([&] { ++feedback; });
    engine::GameObject& canvas = kit.Canvas("Canvas", 0).GetGameObject();
    int plays = 0;
    int tools = 0;
    engine::Button& play =
        kit.Button("Play", canvas, {.position = {0.0f, 300.0f}, .size = {400.0f, 120.0f}},
                   Palette::kPrimary, "Play");
    play.onClick.AddListener([&] { ++plays; });
    engine::Button& tool =
        kit.PlainButton("Tool", canvas, {.position = {0.0f, -300.0f}, .size = {400.0f, 120.0f}},
                        Palette::kToolButton, "Tool", 30.0f);
    tool.onClick.AddListener([&] { ++tools; });

    // The concrete type tells the two kinds apart: Button must build a ScalableButton, PlainButton
    // must not.
    EXPECT_NE(dynamic_cast<game::ScalableButton*>(&play), nullptr);
    EXPECT_EQ(dynamic_cast<game::ScalableButton*>(&tool), nullptr);
    // The label's object name depends on the kind, "Caption" under a kit button and "Text" under a
    // plain one, so lookups by path must use the matching name.
    EXPECT_EQ(h.TextOf("Canvas/Play/Caption"), "Play");
    EXPECT_EQ(h.TextOf("Canvas/Tool/Text"), "Tool");
    ASSERT_TRUE(h.TapObject("Canvas/Play"));
    ASSERT_TRUE(h.TapObject("Canvas/Tool"));
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(tools, 1);
    // Two taps but one feedback: Play's tap raises the shared click signal as well as its own
    // listener, Tool's runs its listener alone. A 2 here would mean that plain buttons had joined
    // the feedback.
    EXPECT_EQ(feedback, 1);
}

TEST(UiKitTest, APopupFrameIsHiddenAndWhenShownBlocksWhatIsUnderIt) {
    engine::Harness h;
    const UiKit kit = UiKit::Create(h.Rt());
    engine::GameObject& canvas = kit.Canvas("Canvas", 0).GetGameObject();
    int under = 0;
    kit.Button("Under", canvas, {.position = {0.0f, -700.0f}, .size = {300.0f, 120.0f}},
               Palette::kSecondary, "Under")
        .onClick.AddListener([&] { ++under; });
    const game::PopupFrame frame = kit.Popup("Popup", canvas, 640.0f, "Title");
    int closes = 0;
    frame.close->onClick.AddListener([&] { ++closes; });

    EXPECT_FALSE(frame.root->ActiveSelf());
    // While the frame is inactive it must not catch taps. This also sets the count to 1, the
    // baseline for the same tap once the popup is up.
    ASSERT_TRUE(h.TapObject("Canvas/Under"));
    EXPECT_EQ(under, 1);

    frame.root->SetActive(true);
    EXPECT_EQ(h.TextOf("Canvas/Popup/Panel/Title"), "Title");
    ASSERT_TRUE(h.TapObject("Canvas/Under"));  // lands on the backdrop
    // TapObject returned true although the button was covered, so its result does not prove that
    // the target got the tap. The unchanged count does.
    EXPECT_EQ(under, 1);
    ASSERT_TRUE(h.TapObject("Canvas/Popup/Panel/Close"));
    EXPECT_EQ(closes, 1);
    // The close button sits in the panel's top-right corner.
    const engine::Rect panel = frame.panel->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect close =
        frame.close->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    // x and y are the rectangle's low edges and y grows upwards, so passing the panel's centre on
    // both axes puts the whole button in the top-right quarter. The XMax and YMax checks then keep
    // it from sticking out.
    EXPECT_GT(close.x, panel.x + panel.width / 2.0f);
    EXPECT_GT(close.y, panel.y + panel.height / 2.0f);
    EXPECT_LE(close.XMax(), panel.XMax());
    EXPECT_LE(close.YMax(), panel.YMax());
}

}  // namespace
