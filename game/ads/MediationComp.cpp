/*
 * Drives the ad network from start-up to repeated loading, mostly by reacting to its reports. Init
 * subscribes to the network and starts it; success leads to OnInitSuccess, which creates the ad
 * objects, subscribes to them and starts the first loads. From then on each closed, failed or
 * unloaded ad triggers the next load from its own listener, either at once or through After. The
 * settings stored by Init are read in all later steps, so nothing here may run before it.
 * Subscriptions are kept in three lists, because the banner's are renewed on their own.
 */
#include "game/ads/MediationComp.h"

// Sections: start-up · rewarded and interstitial ads · banner · helpers.

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/analytics/AnalyticsManager.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/BannerAd.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"

namespace Tarnwick {

// ---- start-up ----------------------------------------------------------------------------------

void MediationComp::Init(const TarnwickCustomSettings& a_tarnwickSettings) {
    // The stored settings double as the "already started" mark. They are set even when no network
    // is found, so a later call is ignored in that case too.
    if (m_customSettings) {
        return;
    }
    // Stored before anything is started, because TryToInit and both outcome handlers dereference
    // the settings without a check.
    m_customSettings = a_tarnwickSettings;
    adnet::AdNetwork* network = Network();
    if (network == nullptr) {
        engine::Log::Warning("[Tarnwick] No ad network in this run; advertising stays off");
        return;
    }
    // The test suite needs both switches. Its metadata is set here, ahead of Initialize, and
    // OnInitSuccess launches the suite under the same condition.
    if (m_debugLogsOn && m_debugTestSuiteOn) {
        network->SetMetaData("is_test_suite", "enable");
    }
    // The outcome listeners are in place before TryToInit runs, so the report of the first attempt
    // cannot be missed.
    m_networkSubscriptions.push_back(network->initializationCompleted.Subscribe(
        [this](const adnet::SdkConfiguration&) { OnInitSuccess(); }));
    m_networkSubscriptions.push_back(network->initializationFailed.Subscribe(
        [this](const adnet::AdError& error) { OnInitFailed(error); }));
    m_networkSubscriptions.push_back(
        network->impressionDataReady.Subscribe([this](const adnet::ImpressionData& data) {
            DebugLog("[Tarnwick] I got ImpressionDataReadyEvent allData: " + data.AllData());
        }));
    network->SetAdaptersDebug(m_debugLogsOn);
    TryToInit();
    if (m_debugLogsOn) {
        engine::Log::Info("[Tarnwick] Trying to call validate integration");
        network->ValidateIntegration();
    }
}

// Runs once from Init and again after every failed start. The subscriptions belong to Init, so a
// retry adds no second set of listeners.
void MediationComp::TryToInit() {
    DebugLog("[Tarnwick] Try to init");
    if (adnet::AdNetwork* network = Network()) {
        network->Initialize(m_customSettings->mediationAppKey);
    }
}

// The order matters: LoadInter and LoadRewarded do nothing while their ad objects are null, so
// CreateFullScreenAds has to come first.
void MediationComp::OnInitSuccess() {
    DebugLog("[Tarnwick] I got SdkInitializationCompletedEvent");
    if (m_debugLogsOn && m_debugTestSuiteOn) {
        Network()->LaunchTestSuite();
    }
    CreateFullScreenAds();
    LoadInter();
    LoadRewarded();
    if (m_customSettings->bUseBanners) {
        LoadBannerFirstTime();
    }
    TarnwickAnalytics::EventParameters parameters;
    parameters["init_success"] = nullptr;
    TarnwickAnalytics::AnalyticsManager::CustomEvent(m_customSettings->mediationInitEventName,
                                                     parameters, false);
}

// Every failure is logged and schedules another attempt, but only the first is sent to analytics.
// Three failures in a row give three error lines, three retries 10 s apart from their failures,
// and one event.
void MediationComp::OnInitFailed(const adnet::AdError& error) {
    engine::Log::Error("[Tarnwick] I got SdkInitializationFailedEvent " +
                       std::to_string(static_cast<int>(error.code)) + ": " + error.message);
    if (!m_sdkFailedToInitSent) {
        m_sdkFailedToInitSent = true;
        TarnwickAnalytics::EventParameters parameters;
        parameters["init_failed"] = error.message;
        TarnwickAnalytics::AnalyticsManager::CustomEvent(m_customSettings->mediationInitEventName,
                                                         parameters, false);
    }
    StartRoutine(After(kInitRetrySeconds, &MediationComp::TryToInit));
}

// ---- rewarded and interstitial ads -------------------------------------------------------------

void MediationComp::CreateFullScreenAds() {
    // A repeated success report must not subscribe twice, or each network report would raise our
    // events twice. The existing ads are kept and only loaded again by the caller.
    if (m_interstitialAd || m_rewardedAd) {
        return;
    }
    adnet::AdNetwork* network = Network();
    m_interstitialAd = network->CreateInterstitialAd(m_customSettings->InterstitialID);
    m_rewardedAd = network->CreateRewardedAd(m_customSettings->RewardedID);
    WatchRewarded();
    WatchInterstitial();
}

// Turns the rewarded ad's reports into e_onFinishAds and keeps the load cycle going. One
// advertisement can raise both true, for the reward, and false, for its closing, so a listener
// must not read false as "no reward" once it has seen true.
void MediationComp::WatchRewarded() {
    adnet::RewardedAd& ad = *m_rewardedAd;
    m_adSubscriptions.push_back(
        ad.rewarded.Subscribe([this](const adnet::AdInfo&, const adnet::Reward& reward) {
            DebugLog("[Tarnwick] I got Rewarded_OnAdRewarded " + reward.name + " x" +
                     std::to_string(reward.amount));
            e_onFinishAds.Raise(true);
        }));
    m_adSubscriptions.push_back(ad.closed.Subscribe([this](const adnet::AdInfo& info) {
        DebugLog("[Tarnwick] I got Rewarded_OnAdClosed " + info.ToString());
        // Listeners hear of the end before the next load is requested; the display failure below
        // keeps the same order.
        e_onFinishAds.Raise(false);
        LoadRewarded();
    }));
    m_adSubscriptions.push_back(
        ad.displayFailed.Subscribe([this](const adnet::AdInfo& info, const adnet::AdError& error) {
            DebugLog("[Tarnwick] I got Rewarded_OnAdDisplayFailed " + error.message);
            e_onDisplayAdError.Raise(info, error, EAdType::REWARDED);
            e_onFinishAds.Raise(false);
            LoadRewarded();
        }));
    m_adSubscriptions.push_back(ad.loaded.Subscribe([this](const adnet::AdInfo& info) {
        DebugLog("[Tarnwick] I got Rewarded_OnAdLoaded " + info.ToString());
        m_onAdLoaded.Raise(EAdType::REWARDED);
    }));
    // A load that fails again reports here again, so the retry repeats every 5 s with no limit on
    // the attempts until one succeeds.
    m_adSubscriptions.push_back(ad.loadFailed.Subscribe([this](const adnet::AdError&) {
        DebugLog("[Tarnwick] I got Rewarded_OnAdLoadFailed");
        StartRoutine(After(kLoadRetrySeconds, &MediationComp::LoadRewarded));
    }));
    m_adSubscriptions.push_back(ad.displayed.Subscribe([this](const adnet::AdInfo& info) {
        DebugLog("[Tarnwick] I got Rewarded_OnAdDisplayed With AdInfo " + info.ToString());
    }));
}

// Same cycle as the rewarded ad, but e_onInterDismissed carries no outcome. A listener that must
// tell a failed display from a normal close needs e_onDisplayAdError, which is raised first.
void MediationComp::WatchInterstitial() {
    adnet::InterstitialAd& ad = *m_interstitialAd;
    m_adSubscriptions.push_back(ad.closed.Subscribe([this](const adnet::AdInfo& info) {
        DebugLog("[Tarnwick] I got Interstitial_OnAdClosedEvent " + info.ToString());
        e_onInterDismissed.Raise();
        LoadInter();
    }));
    // A failed display used the ad up: load the next one, or interstitials (and the
    // interstitial shown in place of a rewarded ad) would stop for the rest of the run.
    m_adSubscriptions.push_back(
        ad.displayFailed.Subscribe([this](const adnet::AdInfo& info, const adnet::AdError& error) {
            DebugLog("[Tarnwick] I got Interstitial_OnAdDisplayFailedEvent With Error " +
                     error.ToString());
            e_onDisplayAdError.Raise(info, error, EAdType::INTER);
            e_onInterDismissed.Raise();
            LoadInter();
        }));
    m_adSubscriptions.push_back(ad.loaded.Subscribe([this](const adnet::AdInfo& info) {
        DebugLog("[Tarnwick] I got Interstitial_OnAdReadyEvent With AdInfo " + info.ToString());
        m_onAdLoaded.Raise(EAdType::INTER);
    }));
    m_adSubscriptions.push_back(ad.loadFailed.Subscribe([this](const adnet::AdError& error) {
        DebugLog("[Tarnwick] I got Interstitial_OnAdLoadFailed With Error " + error.ToString());
        StartRoutine(After(kLoadRetrySeconds, &MediationComp::LoadInter));
    }));
    m_adSubscriptions.push_back(ad.displayed.Subscribe([this](const adnet::AdInfo& info) {
        DebugLog("[Tarnwick] I got Interstitial_OnAdDisplayed " + info.ToString());
    }));
}

void MediationComp::LoadInter() {
    if (m_interstitialAd) {
        m_interstitialAd->Load();
        DebugLog("[Tarnwick] I called LoadInter");
    }
}

void MediationComp::LoadRewarded() {
    if (m_rewardedAd) {
        m_rewardedAd->Load();
        DebugLog("[Tarnwick] I called LoadRewarded");
    }
}

bool MediationComp::IsReady(EAdType a_adType) const {
    switch (a_adType) {
        case EAdType::INTER:
            return m_interstitialAd && m_interstitialAd->IsReady();
        case EAdType::REWARDED:
            return m_rewardedAd && m_rewardedAd->IsReady();
        case EAdType::BANNER:
            return false;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new ad type is left out.
    return false;
}

// Returns nothing and raises no event of its own when no ad is ready, so a caller that waits for
// e_onFinishAds should ask IsReady first. ShowInter works the same way.
void MediationComp::ShowRewarded() {
    if (IsReady(EAdType::REWARDED)) {
        m_rewardedAd->Show();
    }
}

void MediationComp::ShowInter() {
    if (IsReady(EAdType::INTER)) {
        m_interstitialAd->Show();
    }
}

// ---- banner ------------------------------------------------------------------------------------

void MediationComp::LoadBannerFirstTime() {
    adnet::AdNetwork* network = Network();
    if (network == nullptr) {
        return;
    }
    adnet::BannerConfiguration configuration;
    configuration.size = network->AdaptiveBannerSize();
    // The settings flag is used twice: true gives a top banner that respects the safe area, false
    // a bottom banner that does not.
    configuration.position = m_customSettings->useTopBannerPosition
                                 ? adnet::BannerPosition::TopCenter
                                 : adnet::BannerPosition::BottomCenter;
    configuration.displayOnLoad = m_customSettings->displayBannersOnLoad;
    configuration.respectSafeArea = m_customSettings->useTopBannerPosition;
    m_bannerAd = network->CreateBannerAd(m_customSettings->BannerID, configuration);
    // Listeners of an earlier banner are dropped before the new one's are added, so the list only
    // holds those of the current object.
    m_bannerSubscriptions.clear();
    m_bannerSubscriptions.push_back(m_bannerAd->loaded.Subscribe([this](const adnet::AdInfo& info) {
        DebugLog("[Tarnwick] I got BannerOnAdLoadedEvent With AdInfo " + info.ToString());
        // Set by the first successful load and never cleared here; from then on OnBannerLoadFailed
        // leaves the banner alone.
        m_isBannerLoadedOnce = true;
        m_onBannerAdLoaded.Raise(info);
    }));
    m_bannerSubscriptions.push_back(m_bannerAd->loadFailed.Subscribe(
        [this](const adnet::AdError& error) { OnBannerLoadFailed(error); }));
    // Passes on a ToggleBanner call made before the banner existed. If there was none, neither
    // Show nor Hide is called and displayOnLoad decides.
    ApplyBannerRequest();
    m_bannerAd->Load();
}

// A banner that has never loaded is thrown away and rebuilt after 5 s, so the new attempt goes
// through the whole configuration and takes the latest visibility request.
void MediationComp::OnBannerLoadFailed(const adnet::AdError& error) {
    DebugLog("[Tarnwick] I got BannerOnAdLoadFailedEvent With AdInfo " + error.ToString());
    if (m_isBannerLoadedOnce) {
        return;  // the network keeps refreshing a banner that has loaded once
    }
    m_bannerSubscriptions.clear();
    m_bannerAd->Destroy();
    // With the pointer empty, a ToggleBanner call during the wait is only remembered, and the
    // rebuilt banner applies it.
    m_bannerAd.reset();
    StartRoutine(After(kLoadRetrySeconds, &MediationComp::LoadBannerFirstTime));
    engine::Log::Info("[Tarnwick] I try to load banner again");
}

void MediationComp::ToggleBanner(bool a_show) {
    m_bannerShowRequested = a_show;
    ApplyBannerRequest();
}

void MediationComp::ApplyBannerRequest() {
    // The request has three states: unset, show and hide. This line tests whether a request was
    // made, not its value: after ToggleBanner(false) the optional holds a value, so the code goes
    // on to Hide.
    if (!m_bannerAd || !m_bannerShowRequested) {
        return;
    }
    if (*m_bannerShowRequested) {
        m_bannerAd->Show();
    } else {
        m_bannerAd->Hide();
    }
}

// ---- helpers -----------------------------------------------------------------------------------

adnet::AdNetwork* MediationComp::Network() const {
    return adnet::AdNetwork::Of(GetRuntime());
}

// Callers put the text together before the switch is tested, so a line costs its string building
// even with logging off.
void MediationComp::DebugLog(const std::string& line) const {
    if (m_debugLogsOn) {
        engine::Log::Info(line);
    }
}

// Waits, then calls the given member function once. Repetition comes from the step itself, which
// schedules a new wait if it fails again. Unscaled time keeps retries running while game time is
// slowed or stopped.
engine::Routine MediationComp::After(float seconds, void (MediationComp::*step)()) {
    co_await engine::WaitUnscaledSeconds{seconds};
    (this->*step)();
}

// The listeners capture this component, so all three lists are released when it is destroyed.
void MediationComp::OnDestroy() {
    m_networkSubscriptions.clear();
    m_adSubscriptions.clear();
    m_bannerSubscriptions.clear();
}

}  // namespace Tarnwick
