// A headless game with our ad network installed, started from the shipped settings with an
// option string on top, and recorders for the reports of its ad objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/headless/Harness.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/BannerAd.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"
#include "tests/sdk/LogCapture.h"

namespace adtest {

constexpr const char* kRewardedUnit = "rushline-rewarded";
constexpr const char* kInterstitialUnit = "rushline-interstitial";
constexpr const char* kBannerUnit = "rushline-banner";
constexpr const char* kCard = "AdNetworkCanvas/FullScreenAd";
constexpr const char* kClose = "AdNetworkCanvas/FullScreenAd/Content/Close";
constexpr const char* kStrip = "AdNetworkCanvas/Banner";

/// The shipped settings with `options` applied (the test fails on a bad option string).
inline adnet::AdNetworkSettings SettingsWith(const std::string& options) {
    adnet::AdNetworkSettings settings = adnet::AdNetworkSettings::Load();
    const std::string error = settings.ApplyOptions(options);
    EXPECT_EQ(error, "");
    return settings;
}

/// Every report of one ad object, in order, as short words ("loaded", "failed:6", ...).
struct Reports {
    std::vector<std::string> seen;
    std::vector<adnet::AdError> errors;
    std::vector<engine::Subscription> subscriptions;

    void Watch(adnet::AdObject& ad) {
        subscriptions.push_back(
            ad.loaded.Subscribe([this](const adnet::AdInfo&) { seen.push_back("loaded"); }));
        subscriptions.push_back(ad.loadFailed.Subscribe([this](const adnet::AdError& e) {
            seen.push_back("loadFailed:" + std::to_string(static_cast<int>(e.code)));
            errors.push_back(e);
        }));
    }
    void Watch(adnet::FullScreenAd& ad) {
        Watch(static_cast<adnet::AdObject&>(ad));
        subscriptions.push_back(
            ad.displayed.Subscribe([this](const adnet::AdInfo&) { seen.push_back("displayed"); }));
        subscriptions.push_back(
            ad.displayFailed.Subscribe([this](const adnet::AdInfo&, const adnet::AdError& e) {
                seen.push_back("displayFailed:" + std::to_string(static_cast<int>(e.code)));
                errors.push_back(e);
            }));
        subscriptions.push_back(
            ad.closed.Subscribe([this](const adnet::AdInfo&) { seen.push_back("closed"); }));
    }
    void Watch(adnet::RewardedAd& ad) {
        Watch(static_cast<adnet::FullScreenAd&>(ad));
        subscriptions.push_back(
            ad.rewarded.Subscribe([this](const adnet::AdInfo&, const adnet::Reward& r) {
                seen.push_back("rewarded:" + r.name + "x" + std::to_string(r.amount));
            }));
    }
    void Clear() {
        seen.clear();
        errors.clear();
    }
};

struct AdWorld {
    explicit AdWorld(const std::string& options = "", engine::HarnessOptions harness = {})
        : h(std::move(harness)) {
        network = &h.Rt().EmplaceService<adnet::AdNetwork>(h.Rt(), SettingsWith(options));
        impressions = network->impressionDataReady.Subscribe(
            [this](const adnet::ImpressionData& d) { impressionLog.push_back(d); });
    }

    /// Starts the network with the shipped key and runs until it answered.
    void Start() {
        network->Initialize(network->Settings().appKey);
        h.RunSeconds(network->Settings().initDelay + 0.1);
        ASSERT_TRUE(network->IsInitialized());
    }
    /// A started network with a loaded ad of each full-screen kind.
    void StartWithAds() {
        Start();
        rewarded = network->CreateRewardedAd(kRewardedUnit);
        interstitial = network->CreateInterstitialAd(kInterstitialUnit);
        rewardedReports.Watch(*rewarded);
        interstitialReports.Watch(*interstitial);
        rewarded->Load();
        interstitial->Load();
        h.RunSeconds(1.2);
        rewardedReports.Clear();
        interstitialReports.Clear();
    }
    bool OnScreen(const char* path) {
        engine::GameObject* o = h.Find(path);
        return o != nullptr && o->ActiveInHierarchy();
    }

    sdktest::LogCapture logs;
    engine::Harness h;
    adnet::AdNetwork* network = nullptr;
    std::vector<adnet::ImpressionData> impressionLog;
    engine::Subscription impressions;
    std::shared_ptr<adnet::RewardedAd> rewarded;
    std::shared_ptr<adnet::InterstitialAd> interstitial;
    Reports rewardedReports;
    Reports interstitialReports;
};

}  // namespace adtest
