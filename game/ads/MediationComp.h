// MediationComp — the only code that talks to the ad network about advertisements.
//
// What it is for: the ad manager calls `Init` once, after the consent result; from then on the
// adapter starts the network (again every 10 s while it fails), creates the rewarded and
// interstitial ad objects once it is up and keeps them loaded (after every show, after a failed
// display, and 5 s after a failed load), creates the banner when the settings use banners
// (again every 5 s until its first load succeeds), and reports every outcome through its five
// events. The banner's visibility asked for with `ToggleBanner` is remembered: a banner that
// does not exist yet, or is made again, takes it when it is created.
//
// Events, raised on the frame loop from the network's reports (its Update phase):
//   e_onFinishAds(true)   a rewarded advertisement paid its reward
//   e_onFinishAds(false)  a rewarded advertisement closed, or failed to display
//   e_onDisplayAdError    a rewarded or interstitial advertisement failed to display (raised
//                         before the end report of the same advertisement)
//   e_onInterDismissed    an interstitial closed, or failed to display
//   m_onAdLoaded          a rewarded or interstitial advertisement finished loading
//   m_onBannerAdLoaded    the banner loaded (also each refresh)
// The start-up's outcome is also an analytics event (the settings name it): "init_success"
// (null) once it is up, "init_failed" with the message at the first failure of a run.
//
// With `m_debugLogsOn` every report is logged ("[Tarnwick] I got …"), the network's adapter
// debug mode is on and the integration is checked; with `m_debugTestSuiteOn` too, the test
// suite runs once the network is up.
//
// Frame phase: reports arrive in the network's Update phase; retries are routines of this
// component on unscaled time. Never: reports inside a call, or reaches the network without one
// installed in the runtime (a build or run without ads: advertising stays off, with one warning).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/ads/AdInfo.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "sdk/ads/AdTypes.h"

namespace adnet {
class AdNetwork;
class BannerAd;
class InterstitialAd;
class RewardedAd;
}  // namespace adnet

namespace Tarnwick {

class MediationComp : public engine::Component {
public:
    MediationComp() = default;
    /// One per object, never copied from a template.
    MediationComp(const MediationComp&) = delete;

    static constexpr float kInitRetrySeconds = 10.0f;
    static constexpr float kLoadRetrySeconds = 5.0f;

    // ---- set in the scene
    // ------------------------------------------------------------------------
    bool m_debugLogsOn = false;
    bool m_debugTestSuiteOn = false;

    // ---- reports to the ad manager
    // ---------------------------------------------------------------
    engine::Event<bool> e_onFinishAds;
    engine::Event<const adnet::AdInfo&, const adnet::AdError&, EAdType> e_onDisplayAdError;
    engine::Event<> e_onInterDismissed;
    engine::Event<EAdType> m_onAdLoaded;
    engine::Event<const adnet::AdInfo&> m_onBannerAdLoaded;

    // ---- operations
    // ------------------------------------------------------------------------------
    /// Starts the network with the settings' key; a second call is ignored.
    void Init(const TarnwickCustomSettings& a_tarnwickSettings);
    /// A loaded rewarded (REWARDED) or interstitial (INTER) advertisement; never a banner.
    bool IsReady(EAdType a_adType) const;
    /// Shows the loaded advertisement of that kind; nothing when none is ready.
    void ShowRewarded();
    void ShowInter();
    /// Shows or hides the banner, now or as soon as it exists.
    void ToggleBanner(bool a_show);

    bool IsBannerLoadedOnce() const { return m_isBannerLoadedOnce; }
    const adnet::BannerAd* Banner() const { return m_bannerAd.get(); }

    void OnDestroy() override;

private:
    adnet::AdNetwork* Network() const;
    void DebugLog(const std::string& line) const;
    engine::Routine After(float seconds, void (MediationComp::*step)());

    void TryToInit();
    void OnInitSuccess();
    void OnInitFailed(const adnet::AdError& error);
    void CreateFullScreenAds();
    void WatchRewarded();
    void WatchInterstitial();
    void LoadInter();
    void LoadRewarded();
    void LoadBannerFirstTime();
    void OnBannerLoadFailed(const adnet::AdError& error);
    void ApplyBannerRequest();

    std::optional<TarnwickCustomSettings> m_customSettings;
    bool m_isBannerLoadedOnce = false;
    bool m_sdkFailedToInitSent = false;
    std::shared_ptr<adnet::RewardedAd> m_rewardedAd;
    std::shared_ptr<adnet::BannerAd> m_bannerAd;
    std::shared_ptr<adnet::InterstitialAd> m_interstitialAd;
    std::optional<bool> m_bannerShowRequested;

    std::vector<engine::Subscription> m_networkSubscriptions;
    std::vector<engine::Subscription> m_adSubscriptions;
    std::vector<engine::Subscription> m_bannerSubscriptions;
};

}  // namespace Tarnwick
