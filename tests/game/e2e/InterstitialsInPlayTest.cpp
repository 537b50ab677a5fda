// Interstitials asked for by the upgrade schedule while the player buys upgrades on the cards:
// an install from a campaign without cooldowns, so the policy lets every request through and what
// is left to see is the moment — never while a finger is on the screen, never a second one over
// the first.
#include <gtest/gtest.h>

#include <string>

#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/progress/AdminPanel.h"
#include "tests/game/e2e/LoadingWorld.h"

namespace loadingtest {
namespace {

const std::string kIncomeCard = "UpgradeCanvas/SafeArea/UpgradeBar/CostUpgradeButton/Button";
const std::string kAdmin = "AdminPanel/Content/";

class InterstitialsInPlayTest : public ::testing::Test {
protected:
    InterstitialsInPlayTest() : run(Options()) {
        run.ConsentAndPlay();
        for (int i = 0; i < game::AdminPanel::kOpenTaps; ++i) {
            EXPECT_TRUE(run.w.h.TapObject("HudCanvas/Header/LevelName"));
        }
        EXPECT_TRUE(run.w.h.TypeInto(kAdmin + "addMoney", "1000000000"));
        EXPECT_TRUE(run.w.h.TapObject(kAdmin + "AddMoney"));
        run.w.h.RunSeconds(1.0);
    }
    static RunOptions Options() {
        RunOptions options =
            RunOptions().Campaign(R"({"media_source":"spring_ads","campaign":"Spring_ICD_0_0_0"})");
        options.tuningPanel = true;
        return options;
    }
    int Upgrades() { return game::GameContext::Of(run.Rt())->gameData.upgradesCount; }
    int AdsStarted() { return static_cast<int>(run.Stored({"video_ads_started"}).size()); }
    bool AdShowing() { return run.Network()->IsFullScreenAdShowing(); }
    /// Taps the income card until `count` upgrades are bought.
    void BuyUpTo(int count) {
        while (Upgrades() < count) {
            const int before = Upgrades();
            ASSERT_TRUE(run.w.h.TapObject(kIncomeCard));
            ASSERT_EQ(Upgrades(), before + 1) << "the card did not sell";
            run.w.h.RunFrames(2);
        }
    }

    LoadingWorld run;
};

TEST_F(InterstitialsInPlayTest, TheScheduleShowsOneWhenNoFingerIsDown) {
    BuyUpTo(4);
    run.w.h.RunSeconds(1.0);
    EXPECT_FALSE(AdShowing()) << "before the fifth upgrade";
    BuyUpTo(5);
    ASSERT_TRUE(run.RunUntil([&] { return AdShowing(); }, 2.0)) << "none after the fifth";
    EXPECT_EQ(AdsStarted(), 1);

    // Asked again while it is up (the next scheduled upgrade): still the one ad.
    game::GameManager::Instance()->hooks.showInterstitial("upgrade");
    run.w.h.RunSeconds(1.0);
    EXPECT_EQ(AdsStarted(), 1) << "a second ad over the first";
    run.Answer(kAdClose);
    EXPECT_TRUE(run.RunUntil([&] { return !AdShowing(); }, 1.0));
}

TEST_F(InterstitialsInPlayTest, AFingerOnTheMapKeepsTheScheduledOneAway) {
    BuyUpTo(4);
    const engine::Vector2 map{540.0f, 1000.0f};
    run.w.h.TouchDown(map, 1);  // the player holds the map with a second finger
    run.w.h.RunFrames(2);
    BuyUpTo(5);
    run.w.h.RunSeconds(1.0);
    EXPECT_FALSE(AdShowing()) << "an ad came up under the player's finger";
    run.w.h.TouchUp(map, 1);
    run.w.h.RunSeconds(1.0);
    EXPECT_FALSE(AdShowing()) << "the refused request came back later";
    EXPECT_EQ(AdsStarted(), 0);

    BuyUpTo(10);  // the next one on the schedule, no finger down
    EXPECT_TRUE(run.RunUntil([&] { return AdShowing(); }, 2.0));
}

}  // namespace
}  // namespace loadingtest
