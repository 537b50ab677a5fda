// The adapter's retry paths, each driven by a failure setting of our ad network: a start-up
// that fails, loads that fail, a banner that fails before its first load, displays that fail;
// the banner's remembered visibility; and the connectivity probe's answers.
#include <gtest/gtest.h>

#include "sdk/ads/BannerAd.h"
#include "sdk/ads/FullScreenAd.h"
#include "tests/game/ads/TarnwickWorld.h"

namespace tarnwick_test {
namespace {

using Tarnwick::AdInfo;
using Tarnwick::EAdType;

constexpr const char* kInitEvent = "RushlineAdNetworkInit";

/// Consents and waits until the ad manager has started the adapter.
void ReachReady(TarnwickWorld& w) {
    w.AnswerConsentForm();
    // Ready only says that the adapter has been started. The network may still be starting and no
    // ad need be loaded, so tests that depend on either wait for it separately.
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::Ready(); }, 2.0));
}

double Now(TarnwickWorld& w) {
    return w.h.Rt().Clock().UnscaledTimeAsDouble();
}

// An attempt takes 0.5 s to fail and the next begins 10 s after that failure. Attempts therefore
// start at about 0, 10.5, 21 and 31.5 s, and the fourth succeeds at 32.
TEST(MediationRetryTest, AFailingStartUpIsTriedAgainEveryTenSecondsAndReportedOnce) {
    TarnwickWorld w(WorldOptions().Ads("initFailures=3,initDelay=0.5"));
    ReachReady(w);
    const double asked = Now(w);
    EXPECT_EQ(w.network->InitializationAttempts(), 1);
    // Stops at 10.3 s, just short of the second attempt at 10.5; the 0.4 s below carry the clock
    // to 10.7.
    w.h.RunSeconds(0.5 + 9.8);
    EXPECT_EQ(w.network->InitializationAttempts(), 1);
    w.h.RunSeconds(0.4);
    EXPECT_EQ(w.network->InitializationAttempts(), 2);
    ASSERT_TRUE(w.RunUntil([&] { return w.network->IsInitialized(); }, 40.0));
    EXPECT_NEAR(Now(w) - asked, 3 * 10.5 + 0.5, 0.2);
    EXPECT_EQ(w.network->InitializationAttempts(), 4);
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Error, "I got SdkInitializationFailedEvent 1:"), 3);

    // Every failure is logged, three in all, but only the first is stored, followed by the
    // success. A long outage thus does not add one report per attempt.
    const auto reports = w.Stored({kInitEvent});
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].parameters,
              "{\"init_failed\":\"the ad server did not answer (attempt 1)\"}");
    EXPECT_EQ(reports[1].parameters, "{\"init_success\":null}");
    EXPECT_TRUE(w.RunUntil([] { return AdsManager::HasLoadedAd(EAdType::INTER, false); }, 3.0));
}

TEST(MediationRetryTest, AFailedLoadIsAskedForAgainFiveSecondsLater) {
    for (const char* format : {"interstitial", "rewarded"}) {
        SCOPED_TRACE(format);
        const std::string options =
            std::string(format) + ".loadFailures=2," + format + ".loadDelay=1,initDelay=0.5";
        TarnwickWorld w(WorldOptions().Ads(options));
        ReachReady(w);
        const EAdType type = std::string(format) == "rewarded" ? EAdType::REWARDED : EAdType::INTER;
        // Loading needs a started network, so timing begins here and leaves the start-up delay out
        // of the 13 s.
        ASSERT_TRUE(w.RunUntil([&] { return w.network->IsInitialized(); }, 2.0));
        const double started = Now(w);
        // fail (1 s), wait 5 s, fail (1 s), wait 5 s, load (1 s)
        ASSERT_TRUE(w.RunUntil([&] { return AdsManager::HasLoadedAd(type, false); }, 20.0));
        EXPECT_NEAR(Now(w) - started, 13.0, 0.2);
    }
}

TEST(MediationRetryTest, ABannerThatFailsBeforeItsFirstLoadIsMadeAgainEveryFiveSeconds) {
    TarnwickWorld w(WorldOptions().Ads("banner.loadFailures=2,banner.loadDelay=0.5"));
    int bannersShown = 0;
    // Subscribed before start-up so that no banner event is missed, and held in a variable for the
    // whole test.
    engine::Subscription banners = AdsManager::e_onBannerShown.Subscribe([&] { ++bannersShown; });
    ReachReady(w);
    ASSERT_TRUE(w.RunUntil([&] { return w.mediation->Banner() != nullptr; }, 2.0));
    const adnet::BannerAd* first = w.mediation->Banner();
    ASSERT_TRUE(w.RunUntil([&] { return w.mediation->Banner() == nullptr; }, 2.0))
        << "the failed banner is destroyed";
    // Two failures of 0.5 s, two waits of 5 s and a successful load of 0.5 s make about 11.5 s,
    // within the 15 allowed.
    ASSERT_TRUE(w.RunUntil([&] { return w.mediation->IsBannerLoadedOnce(); }, 15.0));
    EXPECT_NE(w.mediation->Banner(), first);
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "I try to load banner again"), 2);
    EXPECT_EQ(bannersShown, 1);
    EXPECT_TRUE(w.network->CurrentBannerArea().occupied);
}

TEST(MediationRetryTest, ABannerThatLoadedOnceKeepsItsObjectWhenARefreshFails) {
    TarnwickWorld w(WorldOptions().Ads("banner.refreshSeconds=1,banner.loadFailureRate=0.5"));
    w.mediation->m_debugLogsOn = true;
    ReachReady(w);
    // Half the loads fail, so the first success may come only after several retries five seconds
    // apart; hence the long limit.
    ASSERT_TRUE(w.RunUntil([&] { return w.mediation->IsBannerLoadedOnce(); }, 30.0));
    const adnet::BannerAd* loaded = w.mediation->Banner();
    // Retries before the first load are expected and their number is random, so only a rise after
    // this point counts.
    const int retriesBefore = w.logs.Count(engine::LogLevel::Info, "I try to load banner again");
    const int failuresBefore =
        w.logs.Count(engine::LogLevel::Info, "I got BannerOnAdLoadFailedEvent");
    w.h.RunSeconds(30.0);
    ASSERT_GT(w.logs.Count(engine::LogLevel::Info, "I got BannerOnAdLoadFailedEvent"),
              failuresBefore)
        << "no refresh failed: the test shows nothing";
    EXPECT_EQ(w.mediation->Banner(), loaded);
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "I try to load banner again"), retriesBefore);
}

TEST(MediationRetryTest, TheBannerTakesTheVisibilityAskedForBeforeItExisted) {
    struct Row {
        const char* what;
        bool displayOnLoad;
        bool asked;
    };
    // In each row the setting and the request disagree, so the outcome shows which one wins: the
    // request, remembered while there was no banner to apply it to.
    const Row rows[] = {{"hidden before it loads, though it shows on load", true, false},
                        {"shown before it loads, though it waits to be shown", false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TarnwickWorld w(WorldOptions().Tune([&](Tarnwick::TarnwickCustomSettings& s) {
            s.displayBannersOnLoad = row.displayOnLoad;
        }));
        ReachReady(w);
        ASSERT_EQ(w.mediation->Banner(), nullptr);  // the network is still starting
        AdsManager::ToggleBanner(row.asked);
        ASSERT_TRUE(w.RunUntil([&] { return w.mediation->IsBannerLoadedOnce(); }, 5.0));
        w.h.RunFrames(2);
        // Checks the banner's own state, the area the network reports and the pixels on screen,
        // since any one of them could disagree with the others.
        EXPECT_EQ(w.mediation->Banner()->VisibilityRequested(), row.asked);
        EXPECT_EQ(w.network->CurrentBannerArea().occupied, row.asked);
        EXPECT_EQ(w.OnScreen(kBannerStrip), row.asked);
    }
}

/// What the ad manager reported, in order, as short words.
struct Reports {
    // Declared before the subscriptions, so it exists before a handler can write to it. The
    // handlers capture this, so a Reports object must stay where it was made. An entry such as
    // error:p:9 holds the placement and the error code.
    std::vector<std::string> seen;
    engine::Subscription error = AdsManager::e_onAdDisplayError.Subscribe(
        [this](const adnet::AdInfo*, const adnet::AdError* e, EAdType, const std::string& p) {
            seen.push_back("error:" + p + ":" + std::to_string(static_cast<int>(e->code)));
        });
    engine::Subscription shown = AdsManager::e_onAdShown.Subscribe(
        [this](const AdInfo& info) { seen.push_back("shown:" + info.Availability); });
    AdsManager::Callback Callback() {
        return [this](bool result) { seen.push_back(result ? "end:true" : "end:false"); };
    }
};

// Returns the first object of that format, or nullptr if there is none. The cast is unchecked, so
// ask only for full-screen formats such as Interstitial and Rewarded.
const adnet::FullScreenAd* AdOf(TarnwickWorld& w, adnet::AdFormat format) {
    for (adnet::AdObject* object : w.network->AdObjects()) {
        if (object->Format() == format) {
            return static_cast<const adnet::FullScreenAd*>(object);
        }
    }
    return nullptr;
}

TEST(MediationRetryTest, AnAdThatFailsToDisplayReportsTheErrorThenItsEndAndLoadsTheNextAtOnce) {
    struct Row {
        const char* options;
        EAdType type;
        adnet::AdFormat format;
        std::vector<std::string> expected;
    };
    // The order of the three entries is part of the check. After a failed display a rewarded ad
    // ends with false and is recorded as canceled, so no reward is due, while an interstitial ends
    // with true and is recorded as available.
    const Row rows[] = {
        {"rewarded.displayFailures=1",
         EAdType::REWARDED,
         adnet::AdFormat::Rewarded,
         {"error:p:9", "end:false", "shown:canceled"}},
        {"interstitial.displayFailures=1",
         EAdType::INTER,
         adnet::AdFormat::Interstitial,
         {"error:p:9", "end:true", "shown:available"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.options);
        TarnwickWorld w(WorldOptions().Ads(row.options));
        w.StartReady();
        Reports reports;
        engine::GameObject* button = w.h.Rt().CreateObject("Button");
        const Code code = row.type == EAdType::REWARDED
                              ? AdsManager::ShowRewarded(button, reports.Callback(), "p")
                              : AdsManager::ShowInter(button, reports.Callback(), "p");
        ASSERT_EQ(code, Code::OK);
        ASSERT_TRUE(w.RunUntil([&] { return reports.seen.size() >= 3; }, 2.0));
        EXPECT_EQ(reports.seen, row.expected);
        // The next load is already running when the third entry arrives, without the five-second
        // wait that follows a failed load.
        EXPECT_EQ(AdOf(w, row.format)->State(), adnet::AdState::Loading);
        EXPECT_TRUE(w.RunUntil([&] { return AdsManager::HasLoadedAd(row.type, false); }, 3.0));
    }
}

/// Readies `w` (no rewarded ads: the fill is 0), asks for a rewarded ad that an interstitial
/// stands in for, and keeps every "available" record raised from then on.
struct AvailabilityLog {
    // Members are initialised before this body runs, so the watch is already active when the
    // request is made and its first record is not lost.
    explicit AvailabilityLog(TarnwickWorld& w) {
        ReachReady(w);
        // EXPECT is used because the ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(w.RunUntil([] { return AdsManager::HasLoadedAd(EAdType::INTER, false); }, 5.0));
        engine::GameObject* button = w.h.Rt().CreateObject("Button");
        askedAt = Now(w);
        EXPECT_TRUE(AdsManager::ShowRewardedWithSubstitution(button, {}, "bonus"));
    }
    double askedAt = 0.0;
    std::vector<AdInfo> records;
    engine::Subscription watch = AdsManager::e_onAdAvailable.Subscribe(
        [this](const AdInfo& info) { records.push_back(info); });
};

// Two records are expected for one request. The first is raised with HasInternet still true,
// before the probe has an answer; the second belongs to the interstitial standing in, whose
// placement bonus becomes bonus_i, and carries the probe's result.
TEST(MediationRetryTest, TheConnectivityProbeMarksTheRecordShowingWithWhatItFound) {
    struct Row {
        const char* what;
        engine::NetworkReachability reachability;
        std::optional<engine::HttpResponse> answer;  // none: the request hangs
        bool hasInternet;
        bool warned;
    };
    const Row rows[] = {
        {"the page answers", engine::NetworkReachability::ReachableViaCarrierDataNetwork,
         engine::HttpResponse{engine::HttpResult::Success, 200, false, ""}, true, false},
        {"an HTTP error", engine::NetworkReachability::ReachableViaLocalAreaNetwork,
         engine::HttpResponse{engine::HttpResult::ProtocolError, 503, false, "unavailable"}, false,
         true},
        {"no answer within the time-out", engine::NetworkReachability::ReachableViaLocalAreaNetwork,
         std::nullopt, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TarnwickWorld w(WorldOptions().Ads("rewarded.fillRate=0"));
        // Reachability and the answer must be set first, because building the log already makes
        // the request that starts the probe.
        w.platform->SetReachability(row.reachability);
        if (row.answer) {
            w.platform->SetHeadResponse(kProbeUrl, *row.answer, 3);
        } else {
            w.platform->SetHeadHangs(kProbeUrl);
        }
        AvailabilityLog log(w);
        // This limit has to stay above kProbeTimeoutSeconds, or the hanging row would never see
        // its second record.
        ASSERT_TRUE(w.RunUntil([&] { return log.records.size() == 2; }, 5.0));
        EXPECT_EQ(log.records[0].Availability, "available");
        EXPECT_TRUE(log.records[0].HasInternet);
        EXPECT_EQ(log.records[1].Availability, "not_available");
        EXPECT_EQ(log.records[1].HasInternet, row.hasInternet);
        EXPECT_EQ(log.records[1].Placement, "bonus_i");
        EXPECT_EQ(w.logs.Count(engine::LogLevel::Warning, "Some problem with connection."),
                  row.warned ? 1 : 0);
        if (!row.answer) {
            EXPECT_GE(Now(w) - log.askedAt, AdsManager::kProbeTimeoutSeconds);
        }
        // Holds for the hanging row too: a probe that times out must not leave its request open.
        EXPECT_EQ(w.platform->PendingRequestCount(), 0u);
    }
}

TEST(MediationRetryTest, AnOfflineDeviceIsReportedAtOnceBeforeAnyStandInShows) {
    TarnwickWorld w(WorldOptions().Ads("rewarded.fillRate=0"));
    w.platform->SetReachability(engine::NetworkReachability::NotReachable);
    AvailabilityLog log(w);
    w.h.RunSeconds(4.0);
    // The probe answered inside the request, when no record was showing yet: nothing to mark.
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].Availability, "available");
    // With no network the probe settles without sending anything, so no request reaches the
    // platform.
    EXPECT_TRUE(w.platform->HeadRequestsSent().empty());
}

TEST(MediationRetryTest, DebugLogsNameEveryReportAndTheImpressions) {
    TarnwickWorld w;
    // Switched on before start-up, since the first lines in the list are written while the adapter
    // starts.
    w.mediation->m_debugLogsOn = true;
    w.StartReady();
    ASSERT_EQ(AdsManager::ShowInter("debug"), Code::OK);
    w.CloseCard();
    for (const char* line :
         {"[Tarnwick] Try to init", "[Tarnwick] I got SdkInitializationCompletedEvent",
          "[Tarnwick] I called LoadInter", "[Tarnwick] I called LoadRewarded",
          "[Tarnwick] I got Interstitial_OnAdReadyEvent With AdInfo ",
          "[Tarnwick] I got Rewarded_OnAdLoaded ", "[Tarnwick] I got Interstitial_OnAdDisplayed ",
          "[Tarnwick] I got Interstitial_OnAdClosedEvent ",
          "[Tarnwick] I got ImpressionDataReadyEvent allData: {",
          "[Tarnwick] Trying to call validate integration"}) {
        SCOPED_TRACE(line);
        // At least once, not exactly once, because loading is asked for again after an ad has been
        // shown.
        EXPECT_GE(w.logs.Count(engine::LogLevel::Info, line), 1);
    }
}

TEST(MediationRetryTest, WithoutAnAdNetworkTheManagerIsReadyAndAdsStayOff) {
    WorldOptions options;
    options.withAdNetwork = false;
    TarnwickWorld w(options);
    // The manager must become ready even with nothing to start, or whatever waits for it would
    // wait for good. The missing network costs one warning, and requests then answer NOT_LOADED.
    ReachReady(w);
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Warning, "No ad network in this run"), 1);
    w.h.RunSeconds(3.0);
    EXPECT_EQ(AdsManager::ShowInter("none"), Code::NOT_LOADED);
    // There is no banner to show, so the check is simply that the call returns.
    AdsManager::ToggleBanner(true);
}

}  // namespace
}  // namespace tarnwick_test
