// The kit's button: it shrinks while pressed, and clicks through the scene's feedback.
#include <gtest/gtest.h>

#include "engine/headless/Harness.h"
#include "engine/ui/Canvas.h"
#include "game/ui/ClickFeedback.h"
#include "game/ui/ScalableButton.h"
#include "game/ui/UiFeedback.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr Vector3 kPressed{0.95f, 0.95f, 0.95f};
constexpr Vector3 kNormal{1.0f, 1.0f, 1.0f};

class ScalableButtonTest : public ::testing::Test {
protected:
    ScalableButtonTest() {
        engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
        image =
            uitest::MakePanel(h.Rt(), &canvas->GetGameObject(), "Buy", {0, 0}, {300.0f, 120.0f});
        button = image->GetGameObject().AddComponent<game::ScalableButton>();
        centre = *h.ScreenPointOf("Canvas/Buy");
    }
    Vector3 Scale() const { return button->GetTransform().LocalScale(); }

    engine::Harness h;
    engine::Image* image = nullptr;
    game::ScalableButton* button = nullptr;
    Vector2 centre;
};

TEST_F(ScalableButtonTest, PressedIsAt95PercentAndReleasedBackAtFullSize) {
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    h.TouchDown(centre);
    h.RunFrames(1);
    EXPECT_EQ(Scale(), kPressed);
    EXPECT_EQ(image->TransitionTint(), engine::Color::White());  // no colour transition

    h.TouchMove({centre.x + 400.0f, centre.y});  // off the button: no longer pressed
    h.RunFrames(1);
    EXPECT_EQ(Scale(), kNormal);
    h.TouchMove(centre);  // back over it
    h.RunFrames(1);
    EXPECT_EQ(Scale(), kPressed);

    h.TouchUp(centre);
    h.RunFrames(1);
    EXPECT_EQ(Scale(), kNormal);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScalableButtonTest, DisablingOrDeactivatingWhilePressedReturnsToFullSize) {
    h.TouchDown(centre);
    h.RunFrames(1);
    ASSERT_EQ(Scale(), kPressed);
    button->SetInteractable(false);
    EXPECT_EQ(Scale(), kNormal);

    button->SetInteractable(true);
    h.TouchUp(centre);
    h.RunFrames(1);
    h.TouchDown(centre);
    h.RunFrames(1);
    ASSERT_EQ(Scale(), kPressed);
    button->GetGameObject().SetActive(false);
    EXPECT_EQ(Scale(), kNormal);
}

TEST_F(ScalableButtonTest, AStateChangeWhileInactiveLeavesTheScaleAlone) {
    button->GetGameObject().SetActive(false);
    button->GetTransform().SetLocalScale(kPressed);  // as a tween left it, say
    button->SetInteractable(false);
    EXPECT_EQ(Scale(), kPressed);
}

TEST(ClickFeedbackTest, EachClickReachesTheFeedbackWhileBothExist) {
    engine::Harness h;
    engine::Canvas* canvas = uitest::MakeCanvas(h.Rt());
    engine::Button* button = uitest::MakeButton(h.Rt(), &canvas->GetGameObject(), "Play", {0, 0});
    auto* feedback = h.Rt().CreateObject("Feedback")->AddComponent<game::UiFeedback>();
    int clicks = 0;
    feedback->click.Connect([&] { ++clicks; });
    // Set after the component woke: the feedback is read at the click.
    auto* sound = button->GetGameObject().AddComponent<game::ClickFeedback>();
    sound->feedback = engine::Ref<game::UiFeedback>(feedback);

    ASSERT_TRUE(h.TapObject("Canvas/Play"));
    ASSERT_TRUE(h.TapObject("Canvas/Play"));
    EXPECT_EQ(clicks, 2);

    // The scene's feedback gone first (its object destroyed): the button clicks silently.
    h.Rt().Destroy(&feedback->GetGameObject());
    ASSERT_TRUE(h.TapObject("Canvas/Play"));
    EXPECT_EQ(clicks, 2);

    // Without the component the button no longer asks for feedback at all.
    auto* other = h.Rt().CreateObject("Other")->AddComponent<game::UiFeedback>();
    other->click.Connect([&] { ++clicks; });
    sound->feedback = engine::Ref<game::UiFeedback>(other);
    h.Rt().Destroy(sound);
    ASSERT_TRUE(h.TapObject("Canvas/Play"));
    EXPECT_EQ(clicks, 2);
}

}  // namespace
