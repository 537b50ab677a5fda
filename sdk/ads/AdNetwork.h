// AdNetwork — our own ad network: start-up with an application key, rewarded, interstitial and
// banner ad units, and house ads drawn on a canvas of its own above everything of the game.
//
// What it is for: the game's mediation code talks to it as it would to an outside ad SDK. Every
// call returns at once; every outcome comes later as a report: `initializationCompleted` or
// `initializationFailed` after the start-up delay, the ad objects' load and show reports, and
// `impressionDataReady` with the revenue of each ad seen. Install it as a runtime service
// (`rt.EmplaceService<adnet::AdNetwork>(rt, AdNetworkSettings::Load())`) and find it with `Of`.
// How long things take and how often they fail are its settings (AdNetworkSettings).
//
// Screen: the network owns the canvas "AdNetworkCanvas" (sorting order kCanvasSortingOrder,
// kept across scene loads). A full-screen ad covers the whole screen and takes every touch; the
// banner strip sits at the top or bottom, inside the safe area when its configuration says so.
// Never more than one ad is on screen: a second full-screen show fails, and the strip is not
// drawn while a full-screen ad is (its room stays taken, so the game's layout does not jump).
// `CurrentBannerArea` and `bannerAreaChanged` tell the game's layout how much room to leave.
//
// Section index (AdNetwork.cpp): start-up · ad objects and loads · full-screen ads · banner ·
// frame phase.
//
// Frame phase: Update, before the game's components: due reports run, the card's countdown and
// the banner's refresh move on (unscaled time), the strip is placed and a change of its area is
// raised. The close tap of a card is handled in the Input phase.
// What it never does: report inside the call that asked, read the wall clock, know the game,
// or draw anything but its own canvas.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "sdk/ads/AdAuction.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/common/DeferredCalls.h"

namespace engine {
class Canvas;
}

namespace adnet {

class AdObject;
class BannerAd;
class BannerStripView;
class FullScreenAd;
class FullScreenAdView;
class InterstitialAd;
class RewardedAd;

class AdNetwork final : public engine::FrameSystem {
public:
    static constexpr int kCanvasSortingOrder = 30000;
    static constexpr const char* kCanvasName = "AdNetworkCanvas";

    AdNetwork(engine::Runtime& runtime, AdNetworkSettings settings);
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    /// The runtime's ad network, or nullptr when the app installed none.
    static AdNetwork* Of(const engine::Runtime& runtime) { return runtime.GetService<AdNetwork>(); }
    const AdNetworkSettings& Settings() const { return settings_; }

    // ---- start-up ------------------------------------------------------------------------
    /// A key-value pair for the network ("is_test_suite" = "enable" allows the test suite).
    void SetMetaData(const std::string& key, const std::string& value);
    /// The value set for `key`, or empty.
    std::string MetaData(const std::string& key) const;
    /// Logs every load, show and report of the ad units (information level).
    void SetAdaptersDebug(bool on) { debug_ = on; }
    /// The user's consent to personalised ads; without it impressions pay less.
    void SetHasUserConsent(bool consent) { userConsent_ = consent; }
    bool HasUserConsent() const { return userConsent_; }
    /// Starts the network; the answer comes after the start-up delay. Ignored while a start-up
    /// runs or once started.
    void Initialize(const std::string& appKey);
    bool IsInitialized() const { return initialized_; }
    int InitializationAttempts() const { return initAttempts_; }

    engine::Event<const SdkConfiguration&> initializationCompleted;
    engine::Event<const AdError&> initializationFailed;
    engine::Event<const ImpressionData&> impressionDataReady;

    /// Checks the set-up (key, ad units, creatives) and logs each problem as a warning; the
    /// problems, empty when all is well.
    std::vector<std::string> ValidateIntegration() const;
    /// With the metadata "is_test_suite" = "enable": logs and returns the state of the network
    /// and of every ad unit; otherwise logs why it cannot run and returns empty.
    std::string LaunchTestSuite() const;

    // ---- ad objects ----------------------------------------------------------------------
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId);
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId);
    /// Destroys an earlier banner first: there is one banner at a time.
    std::shared_ptr<BannerAd> CreateBannerAd(const std::string& adUnitId,
                                             const BannerConfiguration& configuration);
    /// A banner size for the full width of the screen: its height is 15 % of the width, from
    /// 50 to 90 density-independent pixels.
    BannerSize AdaptiveBannerSize() const;
    /// The ad objects alive now, in creation order.
    const std::vector<AdObject*>& AdObjects() const { return objects_; }

    // ---- screen --------------------------------------------------------------------------
    bool IsFullScreenAdShowing() const { return view_ != nullptr; }
    const BannerArea& CurrentBannerArea() const { return bannerArea_; }
    /// Raised in the Update phase when the banner's area changes (load, show, hide, destroy, a
    /// new screen size or safe area).
    engine::Event<const BannerArea&> bannerAreaChanged;

    void OnPhase(engine::FramePhase phase) override;

private:
    friend class AdObject;
    friend class FullScreenAd;
    friend class BannerAd;

    double Now() const;
    void Log(const std::string& line) const;
    void FinishInitialization(const std::string& appKey);
    template <class T>
    std::shared_ptr<T> Register(std::shared_ptr<T> object);
    void Forget(AdObject& object);
    void StartLoad(AdObject& object);
    void FinishLoad(AdObject& object);
    void Show(FullScreenAd& ad, const std::string& placement);
    void FailDisplay(FullScreenAd& ad, const AdError& error);
    void CloseFullScreen();
    void AdvanceFullScreen(float seconds);
    void DestroyBanner(BannerAd& banner);
    void UpdateBanner(double now);
    engine::Rect StripRect(const BannerConfiguration& configuration) const;
    engine::Canvas& Canvas();
    void Impression(const AdInfo& ad);

    engine::Runtime& rt_;
    AdNetworkSettings settings_;
    AdAuction auction_;
    sdkcommon::DeferredCalls reports_;
    std::map<std::string, std::string> metaData_;
    bool debug_ = false;
    bool userConsent_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    int initAttempts_ = 0;

    std::vector<AdObject*> objects_;
    engine::Ref<engine::Canvas> canvas_;
    std::shared_ptr<FullScreenAd> showing_;  // kept alive while on screen
    std::unique_ptr<FullScreenAdView> view_;
    std::weak_ptr<BannerAd> banner_;
    std::unique_ptr<BannerStripView> strip_;
    std::size_t stripCreative_ = 0;  // the creative the strip shows
    BannerArea bannerArea_;
};

}  // namespace adnet
