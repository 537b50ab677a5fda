// Start-up and loads: answers come later on the frame loop, and every failure the settings
// describe happens as many times as they say.
#include <gtest/gtest.h>

#include "tests/sdk/ads/AdNetworkFixture.h"

namespace {

using adnet::AdErrorCode;
using adtest::AdWorld;

// Records both outcomes of a start. Create it before Initialize is called and after the AdWorld,
// so that it goes away before the network. Its callbacks capture this, so it must not be copied or
// moved.
struct StartRecorder {
    explicit StartRecorder(adnet::AdNetwork& network) {
        ok = network.initializationCompleted.Subscribe(
            [this](const adnet::SdkConfiguration& c) { successes.push_back(c); });
        failed = network.initializationFailed.Subscribe(
            [this](const adnet::AdError& e) { failures.push_back(e); });
    }
    std::vector<adnet::SdkConfiguration> successes;
    std::vector<adnet::AdError> failures;
    engine::Subscription ok;
    engine::Subscription failed;
};

TEST(AdNetworkStartTest, StartsAfterItsDelayNeverInsideTheCall) {
    AdWorld w("initDelay=0.5");
    StartRecorder r(*w.network);
    // Consent given before Initialize has to appear in the configuration that the success event
    // hands over.
    w.network->SetHasUserConsent(true);
    w.network->Initialize(w.network->Settings().appKey);
    EXPECT_TRUE(r.successes.empty());
    // 0.45 s is just short of the 0.5 s delay and the next 0.1 s passes it, so the two checks
    // enclose the moment of the answer.
    w.h.RunSeconds(0.45);
    EXPECT_TRUE(r.successes.empty());
    EXPECT_FALSE(w.network->IsInitialized());
    w.h.RunSeconds(0.1);
    ASSERT_EQ(r.successes.size(), 1u);
    EXPECT_EQ(r.successes[0].countryCode, "DE");
    EXPECT_TRUE(r.successes[0].userConsent);
    EXPECT_TRUE(r.failures.empty());
    EXPECT_TRUE(w.network->IsInitialized());
}

TEST(AdNetworkStartTest, FailsAsManyTimesAsSetThenStartsOnTheNextAttempt) {
    // Even with a delay of 0 the answer needs one frame, as it is not given inside the call.
    AdWorld w("initFailures=3,initDelay=0");
    StartRecorder r(*w.network);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        SCOPED_TRACE(attempt);
        w.network->Initialize(w.network->Settings().appKey);
        w.h.RunFrames(1);
        // The count goes 1, 2, 3 and then stays at 3, because the fourth attempt succeeds.
        EXPECT_EQ(r.failures.size(), static_cast<std::size_t>(std::min(attempt, 3)));
    }
    EXPECT_EQ(r.successes.size(), 1u);
    // The attempts include the successful one: three failures plus one start.
    EXPECT_EQ(w.network->InitializationAttempts(), 4);
    for (const adnet::AdError& e : r.failures) {
        EXPECT_EQ(e.code, AdErrorCode::InitFailed);
    }
}

TEST(AdNetworkStartTest, AnUnknownOrEmptyKeyFailsAndTheKeyIsNotEchoed) {
    for (const std::string key : {"", "someone-elses-key"}) {
        SCOPED_TRACE(key);
        AdWorld w("initDelay=0");
        StartRecorder r(*w.network);
        // Debug logging is on so that the search for the key covers the network's traffic lines
        // too.
        w.network->SetAdaptersDebug(true);
        w.network->Initialize(key);
        w.h.RunFrames(1);
        ASSERT_EQ(r.failures.size(), 1u);
        EXPECT_EQ(r.failures[0].code, AdErrorCode::InvalidAppKey);
        for (const auto& [level, line] : w.logs.lines) {
            // Searching for an empty string matches at position 0 of every line, so the empty key
            // skips the search and compares npos with itself.
            EXPECT_EQ(key.empty() ? std::string::npos : line.find(key), std::string::npos);
        }
    }
}

TEST(AdNetworkStartTest, EveryAttemptFailsWithMinusOneAndASecondCallWhileStartingIsIgnored) {
    AdWorld w("initFailures=-1,initDelay=1");
    StartRecorder r(*w.network);
    w.network->Initialize(w.network->Settings().appKey);
    // Comes while the first attempt is still on its way, so it is dropped with a warning and does
    // not add a second failure.
    w.network->Initialize(w.network->Settings().appKey);
    w.h.RunSeconds(1.1);
    EXPECT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Warning, "Initialize ignored"), 1);
    // Each of these calls is made after the previous attempt has answered, so all five count: 1 +
    // 5 = 6 failures.
    for (int i = 0; i < 5; ++i) {
        w.network->Initialize(w.network->Settings().appKey);
        w.h.RunSeconds(1.1);
    }
    EXPECT_EQ(r.failures.size(), 6u);
    EXPECT_TRUE(r.successes.empty());
}

TEST(AdNetworkLoadTest, ALoadAnswersAfterItsDelayAndNotBefore) {
    AdWorld w("rewarded.loadDelay=2");
    w.Start();
    auto ad = w.network->CreateRewardedAd(adtest::kRewardedUnit);
    adtest::Reports r;
    r.Watch(*ad);
    ad->Load();
    EXPECT_EQ(ad->State(), adnet::AdState::Loading);
    // 1.9 s is still inside the 2 s load delay, and the further 0.2 s goes past it.
    w.h.RunSeconds(1.9);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_FALSE(ad->IsReady());
    w.h.RunSeconds(0.2);
    EXPECT_EQ(r.seen, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsReady());
    ASSERT_TRUE(ad->Loaded().has_value());
    EXPECT_EQ(ad->Loaded()->adUnitName, "Rewarded");
}

// Every row loads an interstitial, whatever unit or setting it names. That is why failures set for
// rewarded ads have no effect, and why the unit of another format is refused just like an unknown
// one.
TEST(AdNetworkLoadTest, LoadFailuresFollowTheSettings) {
    struct Row {
        const char* options;
        const char* unit;
        std::vector<std::string> expected;  // reports of three loads, each retried after failing
    };
    // The codes are turned into the same words that Reports writes, so the expected lists compare
    // directly.
    const std::string noFill =
        "loadFailed:" + std::to_string(static_cast<int>(AdErrorCode::NoFill));
    const std::string network =
        "loadFailed:" + std::to_string(static_cast<int>(AdErrorCode::NetworkError));
    const std::string unit =
        "loadFailed:" + std::to_string(static_cast<int>(AdErrorCode::InvalidAdUnit));
    const Row rows[] = {
        {"", adtest::kInterstitialUnit, {"loaded"}},
        {"interstitial.loadFailures=2", adtest::kInterstitialUnit, {network, network, "loaded"}},
        {"interstitial.loadFailures=-1", adtest::kInterstitialUnit, {network, network, network}},
        {"interstitial.fillRate=0", adtest::kInterstitialUnit, {noFill, noFill, noFill}},
        {"interstitial.loadFailureRate=1", adtest::kInterstitialUnit, {network, network, network}},
        {"rewarded.loadFailures=2", adtest::kInterstitialUnit, {"loaded"}},  // another format
        {"", adtest::kRewardedUnit, {unit, unit, unit}},  // a rewarded unit as an interstitial
        {"", "no-such-unit", {unit, unit, unit}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.options) + " " + row.unit);
        // For a row without options the string ends in a comma, which ApplyOptions accepts.
        AdWorld w(std::string("interstitial.loadDelay=0.5,") + row.options);
        w.Start();
        auto ad = w.network->CreateInterstitialAd(row.unit);
        adtest::Reports r;
        r.Watch(*ad);
        // Stops as soon as the ad is loaded, so a row that succeeds at once has a single report
        // and one that always fails has three.
        for (int i = 0; i < 3 && !ad->IsReady(); ++i) {
            ad->Load();
            w.h.RunSeconds(0.6);
        }
        EXPECT_EQ(r.seen, row.expected);
    }
}

TEST(AdNetworkLoadTest, APartialFillRateDrawsFromTheSeededSourceSoASeedReplaysTheSameRun) {
    const auto run = [](std::uint64_t seed) {
        // Each run builds a new world from the seed, so the random draws start from the same
        // state. With no load delay, one frame is enough for each answer.
        AdWorld w("banner.fillRate=0.5,banner.loadDelay=0", {.randomSeed = seed});
        w.Start();
        auto ad = w.network->CreateBannerAd(adtest::kBannerUnit, {});
        adtest::Reports r;
        r.Watch(*ad);
        for (int i = 0; i < 40; ++i) {
            // A banner accepts a Load while it already has an ad, unlike an interstitial, so all
            // 40 calls can draw.
            ad->Load();
            w.h.RunFrames(1);
        }
        return r.seen;
    };
    const std::vector<std::string> first = run(7);
    EXPECT_EQ(first, run(7));
    const auto fills = std::count(first.begin(), first.end(), "loaded");
    // About 20 of 40 loads are expected to fill. The wide limits of 9 to 31 only rule out a rate
    // that is ignored or badly off.
    EXPECT_GT(fills, 8);
    EXPECT_LT(fills, 32);
}

TEST(AdNetworkLoadTest, ALoadBeforeTheStartFailsLaterAndAReloadOfALoadedAdIsIgnored) {
    AdWorld w;
    auto ad = w.network->CreateInterstitialAd(adtest::kInterstitialUnit);
    adtest::Reports r;
    r.Watch(*ad);
    ad->Load();
    EXPECT_TRUE(r.seen.empty());
    w.h.RunFrames(1);
    // A load before the start is answered with a failure on the next frame; it is not kept and
    // carried out once the network has started.
    EXPECT_EQ(r.seen, std::vector<std::string>{"loadFailed:3"});

    w.Start();
    r.Clear();
    ad->Load();
    ad->Load();  // already on its way
    w.h.RunSeconds(1.1);
    ad->Load();  // already loaded
    // Waits a full load time again, so a reload that was wrongly accepted would have added a
    // second "loaded".
    w.h.RunSeconds(1.1);
    EXPECT_EQ(r.seen, std::vector<std::string>{"loaded"});
}

TEST(AdNetworkLoadTest, AnAdTheCallerLetGoOfGetsNoReports) {
    AdWorld w;
    w.Start();
    adtest::Reports r;
    {
        auto ad = w.network->CreateRewardedAd(adtest::kRewardedUnit);
        r.Watch(*ad);
        ad->Load();
        // The network lists the ad but does not keep it alive: the caller's pointer is the owner,
        // and the list is empty as soon as the block ends.
        EXPECT_EQ(w.network->AdObjects().size(), 1u);
    }
    EXPECT_TRUE(w.network->AdObjects().empty());
    // The load was still pending when the ad went away; this wait passes its answer time to show
    // that nothing is reported.
    w.h.RunSeconds(1.5);
    EXPECT_TRUE(r.seen.empty());
}

TEST(AdNetworkLoadTest, AdsOutliveTheirNetworkSafely) {
    // Declared outside the block so that the ad is still held after the world and its network are
    // destroyed.
    std::shared_ptr<adnet::InterstitialAd> ad;
    {
        AdWorld w;
        w.Start();
        ad = w.network->CreateInterstitialAd(adtest::kInterstitialUnit);
    }
    // With the network gone, both calls leave the ad Idle instead of reaching for the destroyed
    // object.
    ad->Load();
    ad->Show("after");
    EXPECT_EQ(ad->State(), adnet::AdState::Idle);
}

}  // namespace
