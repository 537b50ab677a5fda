// Requests through the ad manager on our ad network, closed through the screen as a player
// closes them: the callback's one answer, the show records the analytics hub hears of, the
// substitutions, and the managers that are missing or bare.
#include <gtest/gtest.h>

#include "tests/game/ads/TarnwickWorld.h"

namespace tarnwick_test {
namespace {

using Tarnwick::AdInfo;
using Tarnwick::EAdType;

/// Every show record the ad manager raised as ended, as "placement:availability".
struct ShownLog {
    // Kept in the order the records were raised, so comparing the whole list checks the number of
    // records as well as their text.
    std::vector<std::string> ended;
    // The handler holds this object's address, so a ShownLog must stay where it was made. Being
    // declared after the list, the subscription is also destroyed before it, and no record can
    // arrive for a list that is gone.
    engine::Subscription subscription = AdsManager::e_onAdShown.Subscribe(
        [this](const AdInfo& info) { ended.push_back(info.Placement + ":" + info.Availability); });
};

// Two events could end this request: the countdown running out after 3 seconds, and the later
// close of the card. The first one settles it, and the second must add neither an answer nor a
// record.
TEST(AdsManagerShowTest, ARewardedAdWatchedToTheEndAnswersTrueOnceThoughTheCloseReportsToo) {
    TarnwickWorld w(WorldOptions().Ads("rewarded.duration=3"));
    w.StartReady();
    CallbackLog callback;
    ShownLog shown;
    engine::GameObject* button = w.h.Rt().CreateObject("RewardButton");

    // OK means only that the request was accepted; whether the player earned the reward comes
    // later through the callback.
    EXPECT_EQ(AdsManager::ShowRewarded(button, callback.Record(), "revive"), Code::OK);
    EXPECT_TRUE(callback.results.empty());  // never inside the request
    ASSERT_TRUE(w.RunUntil([&] { return !callback.results.empty(); }, 5.0));
    EXPECT_EQ(callback.results, std::vector<bool>{true});
    EXPECT_EQ(shown.ended, std::vector<std::string>{"revive:watched"});
    EXPECT_TRUE(w.OnScreen(kCard));  // the reward came at the countdown's end; the card waits

    w.CloseCard();
    // Leaves time for a late second report before the lists are compared again. A repeated answer
    // would show as a list of two entries.
    w.h.RunSeconds(0.5);
    EXPECT_EQ(callback.results, std::vector<bool>{true});
    EXPECT_EQ(shown.ended.size(), 1u);
    EXPECT_FALSE(w.OnScreen(kCard));
    EXPECT_TRUE(w.RunUntil([] { return AdsManager::HasLoadedAd(EAdType::REWARDED, false); }, 3.0))
        << "the next rewarded ad is loaded after the close";
}

// Closing the card before the 10 second countdown ends settles the request with false, and the
// record says canceled instead of watched.
TEST(AdsManagerShowTest, ARewardedAdClosedBeforeTheEndAnswersFalseAndIsCanceled) {
    TarnwickWorld w(WorldOptions().Ads("rewarded.duration=10"));
    w.StartReady();
    CallbackLog callback;
    ShownLog shown;
    engine::GameObject* button = w.h.Rt().CreateObject("RewardButton");
    ASSERT_EQ(AdsManager::ShowRewarded(button, callback.Record(), "offline"), Code::OK);
    w.CloseCard();
    // Runs past the moment the 10 second countdown would have ended, so a reward still granted
    // after the close would show up as a second answer.
    w.h.RunSeconds(11.0);
    EXPECT_EQ(callback.results, std::vector<bool>{false});
    EXPECT_EQ(shown.ended, std::vector<std::string>{"offline:canceled"});
}

TEST(AdsManagerShowTest, WithoutARewardedAdTheInterstitialStandsInAndItsEndGrantsTheReward) {
    TarnwickWorld w(WorldOptions().Ads("rewarded.fillRate=0"));
    w.AnswerConsentForm();
    // Waits for the interstitial first: without it loaded there would be nothing to stand in for
    // the rewarded ad.
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::HasLoadedAd(EAdType::INTER, false); }, 5.0));
    ASSERT_FALSE(AdsManager::HasLoadedAd(EAdType::REWARDED, false));
    CallbackLog callback;
    ShownLog shown;
    engine::GameObject* button = w.h.Rt().CreateObject("RewardButton");

    EXPECT_TRUE(AdsManager::ShowRewardedWithSubstitution(button, callback.Record(), "bonus"));
    ASSERT_TRUE(w.ads->CurrentAdInfo().has_value());
    EXPECT_EQ(w.ads->CurrentAdInfo()->Placement, "bonus_i");
    EXPECT_EQ(w.ads->CurrentAdInfo()->AdType, EAdType::INTER);
    w.CloseCard();
    EXPECT_EQ(callback.results, std::vector<bool>{true});
    // The failed rewarded request probed the connection and marked the interstitial's record.
    EXPECT_EQ(shown.ended, std::vector<std::string>{"bonus_i:not_available"});
}

// The request itself succeeds, since an interstitial was loaded; the failure comes only on display
// and is answered with false. That differs from a plain interstitial, whose failed display answers
// true in ANewRequestCompletesTheOnePendingWithFalseFirst, because here a true would hand out a
// reward for an ad nobody saw.
TEST(AdsManagerShowTest, AStandInInterstitialThatCannotBeDisplayedGrantsNothing) {
    TarnwickWorld w(WorldOptions().Ads("rewarded.fillRate=0,interstitial.displayFailures=1"));
    w.AnswerConsentForm();
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::HasLoadedAd(EAdType::INTER, false); }, 5.0));
    CallbackLog callback;
    engine::GameObject* button = w.h.Rt().CreateObject("RewardButton");
    ASSERT_TRUE(AdsManager::ShowRewardedWithSubstitution(button, callback.Record(), "bonus"));
    ASSERT_TRUE(w.RunUntil([&] { return !callback.results.empty(); }, 2.0));
    EXPECT_EQ(callback.results, std::vector<bool>{false});
    // The failed display used the ad up; the next one is loaded, so interstitials go on.
    EXPECT_TRUE(w.RunUntil([] { return AdsManager::HasLoadedAd(EAdType::INTER, false); }, 3.0));
}

// The caller asked for an interstitial, whose close would answer true, but the rules of the ad
// really shown apply: leaving the rewarded card before its 2 seconds are over answers false.
TEST(AdsManagerShowTest, AnInterstitialInPlaceOfARewardedAdAnswersWithTheRewardedResult) {
    TarnwickWorld w(WorldOptions().Ads("interstitial.fillRate=0,rewarded.duration=2"));
    w.AnswerConsentForm();
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::HasLoadedAd(EAdType::REWARDED, false); }, 5.0));
    CallbackLog callback;
    engine::GameObject* button = w.h.Rt().CreateObject("UpgradeButton");
    EXPECT_TRUE(AdsManager::ShowInterWithSubstitution(button, callback.Record(), "upgrade"));
    EXPECT_EQ(w.ads->CurrentAdInfo()->Placement, "upgrade_r");
    w.CloseCard();  // closed before its countdown ended
    EXPECT_EQ(callback.results, std::vector<bool>{false});
}

TEST(AdsManagerShowTest, AGoneInstigatorGetsNoRequestAndNoCallbackButTheEndIsStillReported) {
    TarnwickWorld w;
    w.StartReady();
    CallbackLog callback;
    ShownLog shown;
    // A null instigator is refused at the start, so no ad becomes current and the callback is not
    // kept for later.
    EXPECT_FALSE(AdsManager::ShowRewardedWithSubstitution(nullptr, callback.Record(), "x"));
    EXPECT_FALSE(w.ads->CurrentAdInfo().has_value());

    engine::GameObject* popup = w.h.Rt().CreateObject("OfflinePopup");
    ASSERT_EQ(AdsManager::ShowInter(popup, callback.Record(), "offline"), Code::OK);
    // The object is destroyed between the request and the close, so the manager has to notice at
    // the end of the ad that the instigator is gone. It then drops the callback but still raises
    // the record.
    w.h.Rt().Destroy(popup);  // the popup went away while the ad showed
    w.CloseCard();
    EXPECT_TRUE(callback.results.empty());
    EXPECT_EQ(shown.ended, std::vector<std::string>{"offline:available"});
    // The count spans the whole test, so the refused null request and the ad that lost its popup
    // may log this warning only once between them.
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Warning, "Ads Instigator was destroyed or nulled"), 1);
}

// This overload takes neither an instigator nor a callback, and its end goes the same way as that
// of an ad whose instigator was destroyed: the warning is logged and the record is raised.
TEST(AdsManagerShowTest, AnInterstitialWithoutInstigatorEndsWithTheWarningAndItsRecord) {
    TarnwickWorld w;
    w.StartReady();
    ShownLog shown;
    ASSERT_EQ(AdsManager::ShowInter("upgrade"), Code::OK);
    w.CloseCard();
    EXPECT_EQ(shown.ended, std::vector<std::string>{"upgrade:available"});
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Warning, "Ads Instigator was destroyed or nulled"), 1);
}

TEST(AdsManagerShowTest, ANewRequestCompletesTheOnePendingWithFalseFirst) {
    TarnwickWorld w(WorldOptions().Ads("rewarded.duration=5"));
    w.StartReady();
    engine::GameObject* button = w.h.Rt().CreateObject("Button");
    CallbackLog first;
    CallbackLog second;
    ASSERT_EQ(AdsManager::ShowRewarded(button, first.Record(), "first"), Code::OK);
    // A forced interstitial over the rewarded card: the network cannot show it.
    ASSERT_EQ(AdsManager::ShowInterForced(button, second.Record(), "second"), Code::OK);
    // No frame has run since the second request, so the first callback was answered inside that
    // call. A caller must be ready for its pending callback to run while another request is being
    // made.
    EXPECT_EQ(first.results, std::vector<bool>{false});
    ASSERT_TRUE(w.RunUntil([&] { return !second.results.empty(); }, 2.0));
    // A plain interstitial that could not be displayed still answers true, so code that waits for
    // it carries on.
    EXPECT_EQ(second.results, std::vector<bool>{true});
    // The card still on the screen belongs to the first request, which is already settled. Its
    // close must not reach either callback again, hence the sizes of 1 below.
    w.CloseCard();
    w.h.RunSeconds(1.0);
    EXPECT_EQ(first.results.size(), 1u);
    EXPECT_EQ(second.results.size(), 1u);
}

TEST(AdsManagerShowTest, NotLoadedRequestsSayNotLoadedAndAFailedRewardedRequestProbes) {
    TarnwickWorld w(WorldOptions().Ads("rewarded.fillRate=0,interstitial.fillRate=0"));
    w.AnswerConsentForm();
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::Ready(); }, 2.0));
    // Gives the loads time to come back empty, so the codes below describe a manager that is ready
    // but has no ad of either kind.
    w.h.RunSeconds(3.0);
    CallbackLog callback;
    engine::GameObject* button = w.h.Rt().CreateObject("Button");
    // With nothing loaded the callback is not kept or called, so the returned code is the only
    // answer a caller gets. The plain and the forced interstitial requests behave the same but
    // send no probe.
    EXPECT_EQ(AdsManager::ShowRewarded(button, callback.Record(), "r"), Code::NOT_LOADED);
    EXPECT_EQ(AdsManager::ShowInter(button, callback.Record(), "i"), Code::NOT_LOADED);
    EXPECT_EQ(AdsManager::ShowInterForced(button, callback.Record(), "f"), Code::NOT_LOADED);
    EXPECT_FALSE(AdsManager::ShowInterWithSubstitution(button, callback.Record(), "s"));
    w.h.RunSeconds(1.0);
    EXPECT_TRUE(callback.results.empty());
    // One probe for the rewarded request, one for the rewarded stand-in of the last one.
    EXPECT_EQ(w.platform->HeadRequestsSent(), (std::vector<std::string>{kProbeUrl, kProbeUrl}));
}

TEST(AdsManagerShowTest, WithoutAnAdManagerEveryOperationAnswersItsNeutralValue) {
    // No world or harness is made here, so these calls run with no manager registered.
    sdktest::LogCapture logs;
    ASSERT_FALSE(AdsManager::Exist());
    EXPECT_EQ(AdsManager::ShowRewarded(nullptr, {}, "r"), Code::ERROR);
    EXPECT_EQ(AdsManager::ShowInter("i"), Code::ERROR);
    EXPECT_EQ(AdsManager::ShowInterForced(nullptr, {}, "f"), Code::ERROR);
    EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::REWARDED, false));
    EXPECT_FALSE(AdsManager::Ready());
    EXPECT_FALSE(AdsManager::CanShowBanner());
    // The time left is -1 without a manager while the two configured cooldowns are 0, so code that
    // compares the time left with zero must allow for a negative value.
    EXPECT_EQ(AdsManager::CooldownLeft(), -1.0f);
    EXPECT_EQ(AdsManager::GetCooldownBetweenInters(), 0);
    EXPECT_EQ(AdsManager::GetSessionCooldown(), 0);
    AdsManager::ToggleBanner(true);
    AdsManager::SetTutorialComplete(true);
    // The two messages differ by the space in "Ads Manager", so neither count includes the other.
    // Together they come to 4 for the eleven calls above, which means most of the neutral answers
    // are given without either message.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Ads Manager doesn't exist!"), 3);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "AdsManager doesn't exist!"), 1);
}

TEST(AdsManagerShowTest, ABareManagerMadeByInstanceExistsButIsNeverReady) {
    engine::Harness h;
    sdktest::LogCapture logs;
    h.Rt().EmplaceService<adnet::AdNetwork>(h.Rt(), adtest::SettingsWith(""));
    // Asking for the instance creates the manager when there is none, and logs an error because it
    // should have been made earlier. The second call below must return the same object and add no
    // further one.
    AdsManager* bare = AdsManager::Instance(h.Rt());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetGameObject().Name(), "AdsManager");
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "AdsManager wasn't created yet!"), 1);
    EXPECT_EQ(AdsManager::Instance(h.Rt()), bare);
    EXPECT_TRUE(AdsManager::Exist());
    h.RunSeconds(5.0);
    EXPECT_FALSE(AdsManager::Ready());
    // NOT_LOADED and not ERROR: the manager exists, it just has no ads, unlike the case with no
    // manager at all.
    EXPECT_EQ(AdsManager::ShowRewarded(&bare->GetGameObject(), {}, "r"), Code::NOT_LOADED);
    EXPECT_EQ(AdsManager::ShowInterForced(&bare->GetGameObject(), {}, "f"), Code::NOT_LOADED);
    EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::INTER, true));
    // Switching the banner on must not bring a bare manager to life, so readiness is checked once
    // more after a second.
    AdsManager::ToggleBanner(true);
    h.RunSeconds(1.0);
    EXPECT_FALSE(AdsManager::Ready());
}

TEST(AdsManagerShowTest, ASecondManagerRemovesItselfAndTheFirstStaysRegistered) {
    TarnwickWorld w;
    engine::GameObject* second = w.h.Rt().CreateObject("AdsManager2");
    second->AddComponent<AdsManager>();
    // The frames let the second manager start, find the first one registered and have its own
    // object destroyed.
    w.h.RunFrames(2);
    EXPECT_EQ(AdsManager::Registered(), w.ads);
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Error, "Two AdsManagers at the same time!"), 1);
    // The whole object goes, not only the component, so anything else attached to a duplicate
    // manager's object is lost with it.
    EXPECT_EQ(w.h.Find("AdsManager2"), nullptr);
}

}  // namespace
}  // namespace tarnwick_test
