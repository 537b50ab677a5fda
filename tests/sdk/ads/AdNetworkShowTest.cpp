// Full-screen house ads: the card, its countdown and close control tapped through the real
// input path, the reports in their order, display failures, and the touches it keeps from the
// game below.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Screen.h"
#include "tests/sdk/ads/AdNetworkFixture.h"

namespace {

using adtest::AdWorld;
using adtest::kCard;
using adtest::kClose;
using Seen = std::vector<std::string>;

// Path of the text that counts down whole seconds, rounded up, while the card is showing.
constexpr const char* kCountdown = "AdNetworkCanvas/FullScreenAd/Content/Countdown";

// Walks through a complete rewarded ad. Show changes the state and puts up the card at once, but
// its reports come on later frames, and the ad stays up after the reward until it is tapped
// closed.
TEST(AdNetworkShowTest, ARewardedAdWatchedToTheEndRewardsThenClosesOnTheTap) {
    AdWorld w("rewarded.duration=5");
    w.StartWithAds();
    w.rewarded->Show("revive");
    EXPECT_TRUE(w.OnScreen(kCard));
    EXPECT_TRUE(w.rewardedReports.seen.empty());  // nothing inside the call
    EXPECT_EQ(w.rewarded->State(), adnet::AdState::Showing);
    w.h.RunFrames(1);
    EXPECT_EQ(w.rewardedReports.seen, Seen{"displayed"});
    EXPECT_EQ(w.h.TextOf(kCountdown), "Reward in 5");

    w.h.RunSeconds(4.0);
    // A little over 4 of the 5 seconds are gone, so less than one is left; rounding up keeps the
    // text at 1 instead of 0.
    EXPECT_EQ(w.h.TextOf(kCountdown), "Reward in 1");
    EXPECT_EQ(w.rewardedReports.seen, Seen{"displayed"});
    w.h.RunSeconds(1.1);
    EXPECT_EQ(w.h.TextOf(kCountdown), "Reward earned");
    // The word is built by Reports from the reward's name "reward", an "x" and the amount 1.
    EXPECT_EQ(w.rewardedReports.seen, (Seen{"displayed", "rewarded:rewardx1"}));
    EXPECT_TRUE(w.OnScreen(kCard));  // the player closes it

    ASSERT_TRUE(w.h.TapObject(kClose));
    w.h.RunFrames(1);
    EXPECT_EQ(w.rewardedReports.seen, (Seen{"displayed", "rewarded:rewardx1", "closed"}));
    EXPECT_FALSE(w.OnScreen(kCard));
    EXPECT_FALSE(w.network->IsFullScreenAdShowing());
    EXPECT_FALSE(w.rewarded->IsReady());  // used up: load the next one
    EXPECT_EQ(w.rewarded->State(), adnet::AdState::Idle);
}

TEST(AdNetworkShowTest, ClosingARewardedAdBeforeTheEndIsCanceledWithoutAReward) {
    AdWorld w("rewarded.duration=5");
    w.StartWithAds();
    w.rewarded->Show("revive");
    w.h.RunSeconds(2.0);
    // A rewarded ad can be closed while its countdown is still running, unlike the interstitial,
    // whose control appears only after its delay.
    ASSERT_TRUE(w.h.TapObject(kClose));
    // Runs to about 8 s after the show, well past the 5 s duration, so a countdown that went on
    // after the close would have given its reward by now.
    w.h.RunSeconds(6.0);
    EXPECT_EQ(w.rewardedReports.seen, (Seen{"displayed", "closed"}));
    EXPECT_FALSE(w.OnScreen(kCard));
}

TEST(AdNetworkShowTest, AnInterstitialShowsItsCloseControlOnlyAfterItsDelay) {
    AdWorld w("interstitial.closeDelay=2");
    w.StartWithAds();
    w.interstitial->Show();
    w.h.RunFrames(1);
    EXPECT_FALSE(w.OnScreen(kClose));
    EXPECT_EQ(w.h.TextOf(kCountdown), "Close in 2");
    // Where the close control will be, a tap now lands on the card and does nothing.
    const std::optional<engine::Vector2> closeSpot = [&] {
        w.h.Find(kClose)->SetActive(true);
        auto spot = w.h.ScreenPointOf(kClose);
        w.h.Find(kClose)->SetActive(false);
        return spot;
    }();
    ASSERT_TRUE(closeSpot.has_value());
    // Taps the bare point, as the object itself is inactive and cannot be the target.
    w.h.Tap(*closeSpot);
    EXPECT_TRUE(w.OnScreen(kCard));

    w.h.RunSeconds(1.9);  // 1.95 s since the show
    EXPECT_FALSE(w.OnScreen(kClose));
    // Takes the time to about 2.05 s, just past the delay of 2 s. The two checks around this line
    // pin down the moment the control appears.
    w.h.RunSeconds(0.1);
    EXPECT_TRUE(w.OnScreen(kCard));
    EXPECT_TRUE(w.OnScreen(kClose));
    EXPECT_EQ(w.h.TextOf(kCountdown), "");
    ASSERT_TRUE(w.h.TapObject(kClose));
    w.h.RunFrames(1);
    EXPECT_EQ(w.interstitialReports.seen, (Seen{"displayed", "closed"}));
    EXPECT_FALSE(w.OnScreen(kCard));
}

TEST(AdNetworkShowTest, DisplayFailuresComeLaterAndUseUpTheLoadedAd) {
    // Exactly one show is set to fail, so the later show of a newly loaded ad succeeds.
    AdWorld w("interstitial.displayFailures=1");
    w.StartWithAds();
    w.interstitial->Show("between");
    EXPECT_FALSE(w.OnScreen(kCard));
    EXPECT_TRUE(w.interstitialReports.seen.empty());
    w.h.RunFrames(1);
    EXPECT_EQ(w.interstitialReports.seen, Seen{"displayFailed:9"});
    // A display failure uses up the ad, so a caller has to load again before the next Show.
    EXPECT_FALSE(w.interstitial->IsReady());

    // No ad loaded now: the show fails as not ready. After a new load the next show works.
    w.interstitial->Show();
    w.h.RunFrames(1);
    EXPECT_EQ(w.interstitialReports.seen, (Seen{"displayFailed:9", "displayFailed:7"}));
    w.interstitial->Load();
    w.h.RunSeconds(1.1);
    w.interstitial->Show();
    w.h.RunFrames(1);
    EXPECT_EQ(w.interstitialReports.seen.back(), "displayed");
    EXPECT_TRUE(w.OnScreen(kCard));
}

TEST(AdNetworkShowTest, NeverMoreThanOneFullScreenAdOnScreen) {
    AdWorld w;
    w.StartWithAds();
    w.interstitial->Show();
    w.rewarded->Show();
    w.h.RunFrames(1);
    // The second Show is refused because a card is already up. Unlike the display failure set in
    // the options, this refusal leaves the ad loaded.
    EXPECT_EQ(w.rewardedReports.seen, Seen{"displayFailed:8"});
    EXPECT_TRUE(w.rewarded->IsReady());  // still loaded for later
    const engine::GameObject* canvas = w.h.Find("AdNetworkCanvas");
    int cards = 0;
    // Counts the children by name because Find returns a single object and would hide a second
    // card.
    for (const auto& child : canvas->Children()) {
        cards += child->Name() == "FullScreenAd" ? 1 : 0;
    }
    EXPECT_EQ(cards, 1);
}

TEST(AdNetworkShowTest, TheCardTakesEveryTouchSoTheGameBelowIsNotPressed) {
    AdWorld w;
    engine::GameObject* gameCanvas = w.h.Rt().CreateObject("GameCanvas");
    // The ad canvas has to sort above this order to receive the touch first.
    gameCanvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
    engine::GameObject* buy = w.h.Rt().CreateObject("Buy", gameCanvas);
    auto* rect = buy->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {400.0f, 200.0f};
    buy->AddComponent<engine::Image>();
    int clicks = 0;
    buy->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });

    w.StartWithAds();
    // Proves that the button reacts to a tap before any ad is up; without this, the unchanged
    // count below would mean nothing.
    ASSERT_TRUE(w.h.TapObject("GameCanvas/Buy"));
    EXPECT_EQ(clicks, 1);
    w.interstitial->Show();
    w.h.RunFrames(1);
    // TapObject succeeds here although the button gets no click: it taps the place where the
    // object is, and the card on top takes the touch.
    ASSERT_TRUE(w.h.TapObject("GameCanvas/Buy"));
    EXPECT_EQ(clicks, 1);
    w.h.RunSeconds(2.1);
    ASSERT_TRUE(w.h.TapObject(kClose));
    // Once the card is closed the same tap reaches the button again, so nothing invisible is left
    // over the game.
    ASSERT_TRUE(w.h.TapObject("GameCanvas/Buy"));
    EXPECT_EQ(clicks, 2);
}

TEST(AdNetworkShowTest, TheCardFollowsTheSafeAreaAndShowsTheCreative) {
    engine::HarnessOptions notch;
    AdWorld w("", notch);
    // The safe area runs from 90 to 1920 - 140 = 1780. The content has to keep within it, while
    // the card behind spans the full 1920.
    w.h.GetScreen().SetSafeArea({0.0f, 90.0f, 1080.0f, 1920.0f - 90.0f - 140.0f});
    w.StartWithAds();
    w.rewarded->Show();
    w.h.RunFrames(1);
    const engine::Rect content = w.h.Find("AdNetworkCanvas/FullScreenAd/Content")
                                     ->GetComponent<engine::RectTransform>()
                                     ->ScreenRect();
    EXPECT_NEAR(content.YMin(), 90.0f, 0.5f);
    EXPECT_NEAR(content.YMax(), 1780.0f, 0.5f);
    const engine::Rect close =
        w.h.Find(kClose)->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_LE(close.YMax(), 1780.0f + 0.5f);
    const engine::Rect card = w.h.Find(kCard)->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(card.height, 1920.0f, 0.5f);  // the backdrop still covers the notch
    const auto* picture =
        w.h.Find("AdNetworkCanvas/FullScreenAd/Content/Picture")->GetComponent<engine::Image>();
    // This is the rewarded ad's first load, so it shows the first creative in the settings.
    EXPECT_EQ(picture->image, w.network->Settings().creatives[0].image);
    EXPECT_EQ(w.h.TextOf("AdNetworkCanvas/FullScreenAd/Content/Headline"),
              w.network->Settings().creatives[0].headline);
}

TEST(AdNetworkShowTest, TheAdCanvasIsAboveTheGameAndSurvivesASceneLoad) {
    AdWorld w;
    w.h.Rt().RegisterScene("Next", [](engine::Runtime& rt, engine::Scene&) {
        // The new scene brings a canvas with a high order of its own, so surviving the load is not
        // enough: the ad canvas must also stay above it.
        rt.CreateObject("NextRoot")->AddComponent<engine::Canvas>()->sortingOrder = 1000;
    });
    w.StartWithAds();
    w.interstitial->Show();
    w.h.RunFrames(1);
    w.h.Rt().LoadScene("Next");
    w.h.RunFrames(2);
    EXPECT_TRUE(w.OnScreen(kCard));
    const auto* canvas = w.h.Find("AdNetworkCanvas")->GetComponent<engine::Canvas>();
    EXPECT_GT(canvas->sortingOrder, 1000);
    w.h.RunSeconds(2.1);
    ASSERT_TRUE(w.h.TapObject(kClose));
    w.h.RunFrames(1);
    // The reports still arrive after the scene change, so a game waiting for "closed" is not left
    // hanging.
    EXPECT_EQ(w.interstitialReports.seen, (Seen{"displayed", "closed"}));
}

}  // namespace
