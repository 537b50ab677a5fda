// A headless game with the advertising, consent and analytics side assembled the way the
// loading scene will hold it: the ad manager's object (MediationComp, TermsAndPrivacyPolicyFlow,
// AdsManager) and the analytics hub's object (EventAnalyticsComp, PlaytimeDataSaver,
// AttributionComp, RevenueAnalyticsComp, SocialSdkManager, AnalyticsManager), on the real
// services: our ad network, our consent service and the four event-reporting SDKs writing to an
// event store (memory unless a test hands in another), a headless platform that is online.
//
// Service behaviour comes from the shipped settings with option strings on top, exactly as the
// command line gives them; the interstitial policy starts open (all zeros) unless a test sets one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/headless/Harness.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationComp.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AttributionComp.h"
#include "game/analytics/EventAnalyticsComp.h"
#include "game/analytics/PlaytimeDataSaver.h"
#include "game/analytics/RevenueAnalyticsComp.h"
#include "game/analytics/SocialSdkManager.h"
#include "game/consent/TermsAndPrivacyPolicyFlow.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/consent/ConsentService.h"
#include "sdk/events/MemoryEventStore.h"
#include "sdk/setup/SdkServices.h"
#include "tests/sdk/LogCapture.h"
#include "tests/sdk/ads/AdNetworkFixture.h"

namespace tarnwick_test {

using Tarnwick::AdsManager;
using Code = Tarnwick::AdsManager::EResultCode;

using adtest::kCard;
constexpr const char* kCardClose = adtest::kClose;
constexpr const char* kBannerStrip = adtest::kStrip;
constexpr const char* kConsentButton = "ConsentCanvas/ConsentDialog/Card/Consent";
constexpr const char* kDeclineButton = "ConsentCanvas/ConsentDialog/Card/Decline";
constexpr const char* kConsentClose = "ConsentCanvas/ConsentDialog/Card/Close";
constexpr const char* kProbeUrl = "https://example.com/";

struct WorldOptions {
    std::string adNetwork;  ///< option string of the ad network ("initFailures=2,...")
    std::string consent;    ///< option string of the consent service ("region=notRequired")
    bool withAdNetwork = true;
    bool withConsentService = true;
    sdk::revenue::DependencyStatus revenueDependency = sdk::revenue::DependencyStatus::Available;
    /// The install's campaign as conversion data (JSON text); empty: organic.
    std::string installAttribution;
    std::string conversionDataError;
    /// Changes to the shipped SDK settings (the event store's collector, say).
    std::function<void(sdk::SdkSettings&)> sdkTune;
    /// The interstitial policy the scene starts with; open (all zeros) by default.
    Tarnwick::ICDData policy;
    /// Changes to the shipped TarnwickCustomSettings.
    std::function<void(Tarnwick::TarnwickCustomSettings&)> tune;
    /// The preferences a restarted game finds.
    engine::PreferenceTable savedPreferences;
    /// The preferences store to play on instead of the harness's memory store (a real file).
    std::function<std::unique_ptr<engine::PreferencesStore>()> preferences;
    /// The event store (a real file, or a memory store kept from an earlier run).
    std::function<std::unique_ptr<sdk::events::EventStore>()> eventStore;

    WorldOptions& Ads(std::string options) {
        adNetwork = std::move(options);
        return *this;
    }
    WorldOptions& Consent(std::string options) {
        consent = std::move(options);
        return *this;
    }
    WorldOptions& Policy(const Tarnwick::ICDData& record) {
        policy = record;
        return *this;
    }
    WorldOptions& Tune(std::function<void(Tarnwick::TarnwickCustomSettings&)> change) {
        tune = std::move(change);
        return *this;
    }
    WorldOptions& Campaign(std::string conversionData) {
        installAttribution = std::move(conversionData);
        return *this;
    }
    WorldOptions& Saved(engine::PreferenceTable saved) {
        savedPreferences = std::move(saved);
        return *this;
    }
};

inline consentsvc::ConsentSettings ConsentSettingsWith(const std::string& options) {
    consentsvc::ConsentSettings settings = consentsvc::ConsentSettings::Load();
    EXPECT_EQ(settings.ApplyOptions(options), "");
    return settings;
}

struct TarnwickWorld {
    explicit TarnwickWorld(WorldOptions options = {}) : h(HarnessFor(options)) {
        engine::Runtime& rt = h.Rt();
        if (options.preferences) {
            rt.SetService<engine::PreferencesStore>(options.preferences());
        }
        platform = &static_cast<engine::HeadlessPlatform&>(
            rt.SetService<engine::Platform>(std::make_unique<engine::HeadlessPlatform>(rt)));
        platform->SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform->SetHeadResponse(kProbeUrl, {engine::HttpResult::Success, 200, false, ""});
        if (options.withAdNetwork) {
            network =
                &rt.EmplaceService<adnet::AdNetwork>(rt, adtest::SettingsWith(options.adNetwork));
        }
        if (options.withConsentService) {
            consent = &rt.EmplaceService<consentsvc::ConsentService>(
                rt, ConsentSettingsWith(options.consent));
        }
        sdk::SdkSettings sdkSettings = sdk::SdkSettings::LoadAssets();
        sdkSettings.revenue.dependencyStatus = options.revenueDependency;
        sdkSettings.attribution.conversionDataError = options.conversionDataError;
        if (!options.installAttribution.empty()) {
            sdkSettings.install =
                sdk::attribution::InstallAttribution::FromText(options.installAttribution, "test");
        }
        if (options.sdkTune) {
            options.sdkTune(sdkSettings);
        }
        std::unique_ptr<sdk::events::EventStore> events =
            options.eventStore ? options.eventStore()
                               : std::make_unique<sdk::events::MemoryEventStore>();
        store = events.get();
        sdks = sdk::InstallSdkServices(rt, std::move(events), sdkSettings);
        Tarnwick::TarnwickCustomSettings settings = Tarnwick::TarnwickCustomSettings::Load();
        if (options.tune) {
            options.tune(settings);
        }
        Tarnwick::TarnwickCustomSettings::Install(rt, settings);
        TarnwickAnalytics::EventAnalyticsComp::Activate(rt);
        BuildAdsObject(options.policy);
        BuildAnalyticsObject();
    }

    static engine::HarnessOptions HarnessFor(const WorldOptions& options) {
        engine::HarnessOptions harness;
        harness.savedPreferences = options.savedPreferences;
        return harness;
    }

    void BuildAdsObject(const Tarnwick::ICDData& policy) {
        adsObject = h.Rt().CreateObject("AdsManager");
        adsObject->SetActive(false);
        mediation = adsObject->AddComponent<Tarnwick::MediationComp>();
        flow = adsObject->AddComponent<Tarnwick::TermsAndPrivacyPolicyFlow>();
        ads = adsObject->AddComponent<AdsManager>();
        ads->m_icd = policy;
        adsObject->SetActive(true);
    }

    void BuildAnalyticsObject() {
        analyticsObject = h.Rt().CreateObject("Analytics");
        analyticsObject->SetActive(false);
        events = analyticsObject->AddComponent<TarnwickAnalytics::EventAnalyticsComp>();
        playtime = analyticsObject->AddComponent<Tarnwick::PlaytimeDataSaver>();
        attribution = analyticsObject->AddComponent<TarnwickAnalytics::AttributionComp>();
        revenue = analyticsObject->AddComponent<Tarnwick::RevenueAnalyticsComp>();
        social = analyticsObject->AddComponent<game::SocialSdkManager>();
        hub = analyticsObject->AddComponent<TarnwickAnalytics::AnalyticsManager>();
        analyticsObject->SetActive(true);
    }

    /// Runs frames until `done` holds, at most `seconds`; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds / h.FrameSeconds()) + 1;
        for (int i = 0; i < frames && !done(); ++i) {
            h.RunFrames(1);
        }
        return done();
    }
    bool OnScreen(const char* path) {
        engine::GameObject* o = h.Find(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    /// Waits for the consent form and answers it with `button`.
    void AnswerConsentForm(const char* button = kConsentButton) {
        ASSERT_TRUE(RunUntil([&] { return OnScreen(button); }, 5.0)) << "no consent form";
        ASSERT_TRUE(h.TapObject(button));
    }
    /// Consents in the form when it comes, then waits for readiness and for loaded rewarded
    /// and interstitial ads.
    void StartReady() {
        RunUntil([&] { return AdsManager::Ready() || OnScreen(kConsentButton); }, 5.0);
        if (OnScreen(kConsentButton)) {
            ASSERT_TRUE(h.TapObject(kConsentButton));
        }
        ASSERT_TRUE(RunUntil([] { return AdsManager::Ready(); }, 2.0)) << "never ready";
        ASSERT_TRUE(RunUntil(
            [] {
                return AdsManager::HasLoadedAd(Tarnwick::EAdType::REWARDED, false) &&
                       AdsManager::HasLoadedAd(Tarnwick::EAdType::INTER, false);
            },
            5.0))
            << "no ads loaded";
    }
    /// Waits for the close control of the card on screen and taps it.
    void CloseCard() {
        ASSERT_TRUE(RunUntil([&] { return OnScreen(kCardClose); }, 30.0)) << "no close control";
        ASSERT_TRUE(h.TapObject(kCardClose));
        h.RunFrames(1);
    }

    /// Writes what the SDKs still buffer (as a pause would), then the stored events named.
    std::vector<sdk::events::EventRecord> Stored(const std::vector<std::string>& names = {},
                                                 const std::string& source = "") {
        sdks.log->BuffersDue().Raise();
        sdk::events::EventFilter filter;
        filter.names = names;
        if (!source.empty()) {
            filter.sources = {source};
        }
        return store->Query(filter);
    }
    std::vector<std::string> StoredNames(const std::string& source = "analytics") {
        std::vector<std::string> names;
        for (const auto& record : Stored({}, source)) {
            names.push_back(record.name);
        }
        return names;
    }
    engine::PreferencesStore& Prefs() { return *h.Rt().GetService<engine::PreferencesStore>(); }

    sdktest::LogCapture logs;
    engine::Harness h;
    engine::HeadlessPlatform* platform = nullptr;
    adnet::AdNetwork* network = nullptr;
    consentsvc::ConsentService* consent = nullptr;
    sdk::SdkServices sdks;
    sdk::events::EventStore* store = nullptr;

    engine::GameObject* adsObject = nullptr;
    Tarnwick::MediationComp* mediation = nullptr;
    Tarnwick::TermsAndPrivacyPolicyFlow* flow = nullptr;
    AdsManager* ads = nullptr;

    engine::GameObject* analyticsObject = nullptr;
    TarnwickAnalytics::EventAnalyticsComp* events = nullptr;
    Tarnwick::PlaytimeDataSaver* playtime = nullptr;
    TarnwickAnalytics::AttributionComp* attribution = nullptr;
    Tarnwick::RevenueAnalyticsComp* revenue = nullptr;
    game::SocialSdkManager* social = nullptr;
    TarnwickAnalytics::AnalyticsManager* hub = nullptr;
};

/// Counts the ends of requests: how often the callback ran and with what.
struct CallbackLog {
    std::vector<bool> results;
    AdsManager::Callback Record() {
        return [this](bool result) { results.push_back(result); };
    }
};

}  // namespace tarnwick_test
