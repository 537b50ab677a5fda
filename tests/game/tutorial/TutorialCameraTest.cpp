// The hand stays on what it points at while the player drags the map, and what it points at is
// brought back into view when the player has dragged it away; the station step on a game saved
// at that step (metro level 12, the map's first stations open at level 0).
#include <optional>

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/metro/StationMetro.h"
#include "game/shell/CameraManager.h"
#include "game/tutorial/BaseTutorialStep.h"
#include "tests/game/tutorial/TutorialGame.h"

namespace tutorial_test {
namespace {

constexpr engine::Vector2 kMapCentre{540.0f, 960.0f};

/// Drags the map by `by` pixels from the middle of the screen.
void DragMap(TutorialGame& game, engine::Vector2 by) {
    game.H().Drag(kMapCentre, kMapCentre + by, 12);
}

/// Long enough for the camera to start bringing the target back and to finish its glide.
constexpr double kSteerBack = game::BaseTutorialStep::kSteerDelay + 2.5;

engine::PreferenceTable AtTheStationStep(int metroLevel) {
    return {{"TutorialStep", 3}, {"MetroLevel", metroLevel}};
}

TEST(TutorialCameraTest, TheHandStaysOnThePurchaseButtonWhileTheMapIsDragged) {
    TutorialGame game;
    ASSERT_TRUE(game.HandOn(kBuyButton));
    DragMap(game, {0.0f, 250.0f});
    game.H().RunFrames(2);
    EXPECT_TRUE(game.HandOn(kBuyButton));
    DragMap(game, {-200.0f, 0.0f});
    game.H().RunFrames(2);
    EXPECT_TRUE(game.HandOn(kBuyButton));
}

TEST(TutorialCameraTest, APurchaseButtonDraggedOutOfViewIsBroughtBack) {
    TutorialGame game;
    game::CameraManager& camera = *game.H().Rt().FindComponent<game::CameraManager>();
    for (int i = 0; i < 4; ++i) {
        DragMap(game, {0.0f, 700.0f});
    }
    const auto button = [&]() -> std::optional<engine::Vector2> {
        const engine::GameObject* o = game.H().Find(kBuyButton);
        const auto* rect = o != nullptr ? o->GetComponent<engine::RectTransform>() : nullptr;
        return rect != nullptr ? std::optional(rect->ScreenRect().Center()) : std::nullopt;
    };
    ASSERT_TRUE(button().has_value());
    ASSERT_FALSE(camera.VisibleScreenRect().Contains(*button())) << "not dragged out of view";

    game.H().RunSeconds(kSteerBack);
    ASSERT_TRUE(button().has_value());
    EXPECT_TRUE(camera.VisibleScreenRect().Contains(*button()));
    EXPECT_TRUE(game.HandOn(kBuyButton));
}

TEST(TutorialCameraTest, TheHandFollowsTheStationAndIsHiddenWhileItIsOutOfView) {
    TutorialGame game(AtTheStationStep(12));
    ASSERT_TRUE(game.RunUntil([&] { return game.Hand().has_value(); }, 1.0));
    game.H().RunSeconds(1.5);  // the camera's glide to the station
    game::StationMetro* station = game.StationUnderHand();
    ASSERT_NE(station, nullptr);

    DragMap(game, {150.0f, 200.0f});
    game.H().RunFrames(2);
    EXPECT_EQ(game.StationUnderHand(), station);

    for (int i = 0; i < 4; ++i) {
        DragMap(game, {0.0f, -700.0f});
    }
    EXPECT_FALSE(game.Hand().has_value()) << "drawn over the header or the cards";
    game.H().RunSeconds(kSteerBack);
    EXPECT_EQ(game.StationUnderHand(), station);
}

TEST(TutorialCameraTest, WithEveryOpenStationUpgradedTheStationStepEndsWithoutAHand) {
    TutorialGame game(AtTheStationStep(11));
    game.H().RunSeconds(0.5);
    EXPECT_FALSE(game.Hand().has_value()) << "started before metro level 12";
    game.AddMoney("1000000");
    // The player upgrades every open station from its panel first.
    for (game::StationMetro* s : game.H().Rt().FindComponents<game::StationMetro>()) {
        if (!s->IsActive || s->StationLevel() > 0) {
            continue;
        }
        const auto at = game.H().ScreenPointOf(s->GetGameObject());
        ASSERT_TRUE(at.has_value());
        game.H().Tap(*at);
        ASSERT_TRUE(game::StationUpgradeUI::IsActive());
        game.H().RunSeconds(0.5);
        game.Tap(kPanelUpgrade);
        EXPECT_EQ(s->StationLevel(), 1);
        game.H().Tap({40.0f, kMapCentre.y});  // away from the panel: it closes
        game.H().RunSeconds(0.5);
    }
    game.Tap(kSeatsCard);
    ASSERT_EQ(game.Data().MetroLevel, 12);
    game.H().RunFrames(3);
    EXPECT_EQ(game.Step(), 4);
    EXPECT_FALSE(game.Hand().has_value());
}

}  // namespace
}  // namespace tutorial_test
