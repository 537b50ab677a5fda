// The interstitial policy that waits for a finished tutorial, on the game scene with the ad
// manager of the loading scene: closed while a step is still to do, open from the tap that
// finishes the last step, and open at once for a player who finished it in an earlier run.
#include <gtest/gtest.h>

#include <optional>

#include "game/ads/AdsManager.h"
#include "game/ads/ICDData.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/game/ads/TarnwickWorld.h"

namespace tutorial_test {
namespace {

using Tarnwick::AdsManager;

/// A policy whose only condition is the finished tutorial.
Tarnwick::ICDData AfterTheTutorial() {
    Tarnwick::ICDData record;
    record.tutorialRequired = true;
    return record;
}

/// The ad manager ready with its ads loaded, then the game scene on `saved`.
struct AdsAndGame {
    explicit AdsAndGame(engine::PreferenceTable saved)
        : w(tarnwick_test::WorldOptions().Policy(AfterTheTutorial()).Saved(std::move(saved))) {
        game::TutorialProgress::SetCurrentStep(0);
        w.StartReady();
        game::GameScenes::Register(w.h.Rt(), {.shell = false});
        w.h.Rt().LoadScene(game::SampleScene::kName);
        w.h.RunSeconds(1.1);
    }
    std::optional<engine::Vector2> Hand() {
        return game::TutorialManager::Instance()->PointerScreenPoint();
    }

    tarnwick_test::TarnwickWorld w;
};

TEST(TutorialAdsTest, InterstitialsWaitingForTheTutorialComeWithTheTapThatFinishesIt) {
    // At the last step (seats evolved, the map's first stations open at level 0).
    AdsAndGame game({{"TutorialStep", 3}, {"MetroLevel", 12}, {"money", std::string("5000")}});
    EXPECT_FALSE(AdsManager::MayShowInterstitialNow());
    for (int tap = 0; tap < 2; ++tap) {  // the station, then its panel's upgrade
        ASSERT_TRUE(game.w.RunUntil([&] { return game.Hand().has_value(); }, 2.0)) << tap;
        game.w.h.Tap(*game.Hand());
        game.w.h.RunSeconds(0.5);
    }
    ASSERT_TRUE(game::TutorialManager::Instance()->Finished());
    EXPECT_TRUE(AdsManager::MayShowInterstitialNow());
}

TEST(TutorialAdsTest, ATutorialFinishedInAnEarlierRunOpensThePolicyAtOnce) {
    AdsAndGame game({{"TutorialStep", 4}});
    EXPECT_TRUE(AdsManager::MayShowInterstitialNow());
}

}  // namespace
}  // namespace tutorial_test
