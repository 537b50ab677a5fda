/*
 * Runs the ad objects through their states and reports what happens to them. Requests such as
 * Initialize, StartLoad and Show change state at once and put their outcome into the reports_
 * queue, which OnPhase empties each Update before it advances the full-screen view and the banner
 * strip. Callers own the ad objects; the network keeps raw pointers for listing them, a weak
 * pointer to the current banner and a strong one only to the full-screen ad being shown. A load
 * must end in Ready before Show accepts the ad, and closing returns it to Idle for the next load.
 */
#include "sdk/ads/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Screen.h"
#include "sdk/ads/AdNetworkDiagnostics.h"
#include "sdk/ads/BannerAd.h"
#include "sdk/ads/BannerStripView.h"
#include "sdk/ads/FullScreenAdView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/common/OverlayUi.h"

namespace adnet {
namespace {

constexpr const char* kPrefix = "[AdNetwork] ";
constexpr float kDensityBase = 160.0f;  // dots per inch of one density-independent pixel
// The largest size_t matches no index into the creatives, so a newly made strip is bound to
// receive its picture.
constexpr std::size_t kNoCreative = static_cast<std::size_t>(-1);

float PixelsPerDp(const engine::Screen& screen) {
    // A screen that reports no density counts one pixel per dp; 320 dpi gives 2.
    return screen.Dpi() > 0.0f ? screen.Dpi() / kDensityBase : 1.0f;
}

// Runs `report` on the object if the caller still holds it when the report comes due.
template <class T, class F>
std::function<void()> WhileAlive(T& object, F report) {
    // The queue must not keep an ad alive, so it holds a weak pointer and drops the report when
    // the ad is gone. T is the type the object was passed as, which makes the downcast valid.
    std::weak_ptr<AdObject> weak = object.weak_from_this();
    return [weak, report] {
        if (auto alive = weak.lock()) {
            report(static_cast<T&>(*alive));
        }
    };
}

}  // namespace

// auction_ keeps a reference to the settings_ member, not to the moved-from parameter, so
// settings_ has to stay declared before auction_ in the class.
AdNetwork::AdNetwork(engine::Runtime& runtime, AdNetworkSettings settings)
    : rt_(runtime), settings_(std::move(settings)), auction_(settings_, runtime.Rng()) {}

AdNetwork::~AdNetwork() {
    // Callers can hold ad objects longer than the network lives; clearing the back pointer keeps
    // them from reaching a destroyed network.
    for (AdObject* object : objects_) {
        object->network_ = nullptr;
    }
}

double AdNetwork::Now() const {
    return rt_.Clock().UnscaledTimeAsDouble();
}

void AdNetwork::Log(const std::string& line) const {
    if (debug_) {
        engine::Log::Info(kPrefix + line);
    }
}

// [SECTION] start-up -----------------------------------------------------------------------

void AdNetwork::SetMetaData(const std::string& key, const std::string& value) {
    metaData_[key] = value;
}

std::string AdNetwork::MetaData(const std::string& key) const {
    auto it = metaData_.find(key);
    return it == metaData_.end() ? std::string() : it->second;
}

void AdNetwork::Initialize(const std::string& appKey) {
    // A failed start-up clears initializing_ and leaves initialized_ false, so the caller may try
    // again; a successful one blocks further calls for good.
    if (initialized_ || initializing_) {
        engine::Log::Warning(std::string(kPrefix) + "Initialize ignored: the network is " +
                             (initialized_ ? "already started" : "starting"));
        return;
    }
    initializing_ = true;
    ++initAttempts_;
    Log("start-up attempt " + std::to_string(initAttempts_));
    // The key is captured by value because the caller's string may be gone when the delay ends.
    reports_.Schedule(Now() + settings_.initDelay,
                      [this, appKey] { FinishInitialization(appKey); });
}

void AdNetwork::FinishInitialization(const std::string& appKey) {
    initializing_ = false;
    std::optional<AdError> error;
    // With no key in the settings, any non-empty key is accepted; otherwise the two must match
    // exactly.
    if (appKey.empty() || (!settings_.appKey.empty() && appKey != settings_.appKey)) {
        error = AdError{AdErrorCode::InvalidAppKey, "the application key is not known"};
    } else if (settings_.initFailures < 0 || initAttempts_ <= settings_.initFailures) {
        // A negative initFailures fails every attempt. With 2, attempts 1 and 2 fail and the third
        // succeeds; attempts with a wrong key count too, since Initialize has already raised the
        // number.
        error = AdError{AdErrorCode::InitFailed, "the ad server did not answer (attempt " +
                                                     std::to_string(initAttempts_) + ")"};
    }
    if (error) {
        Log("start-up failed: " + error->ToString());
        initializationFailed.Raise(*error);
        return;
    }
    // Set before the event is raised, so a handler can start loading ads right away.
    initialized_ = true;
    Log("started");
    initializationCompleted.Raise(SdkConfiguration{settings_.countryCode, userConsent_});
}

std::vector<std::string> AdNetwork::ValidateIntegration() const {
    std::vector<std::string> problems = AdNetworkDiagnostics::Problems(*this);
    for (const std::string& problem : problems) {
        engine::Log::Warning(kPrefix + ("integration: " + problem));
    }
    if (problems.empty()) {
        engine::Log::Info(std::string(kPrefix) + "integration: everything is set up");
    }
    return problems;
}

std::string AdNetwork::LaunchTestSuite() const {
    if (MetaData("is_test_suite") != "enable") {
        engine::Log::Warning(std::string(kPrefix) +
                             "the test suite is off: set the metadata is_test_suite=enable first");
        return {};
    }
    std::string report = AdNetworkDiagnostics::Report(*this);
    engine::Log::Info(kPrefix + report);
    return report;
}

// [SECTION] ad objects and loads -------------------------------------------------------------

template <class T>
std::shared_ptr<T> AdNetwork::Register(std::shared_ptr<T> object) {
    // A raw pointer, so the list doesn't prolong the object's life; Forget has to take it out
    // before the object's memory goes.
    objects_.push_back(object.get());
    Log(std::string("created ") + AdFormatName(object->Format()) + " '" + object->AdUnitId() + "'");
    return object;
}

std::shared_ptr<RewardedAd> AdNetwork::CreateRewardedAd(const std::string& adUnitId) {
    return Register(std::make_shared<RewardedAd>(*this, adUnitId));
}

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitialAd(const std::string& adUnitId) {
    return Register(std::make_shared<InterstitialAd>(*this, adUnitId));
}

std::shared_ptr<BannerAd> AdNetwork::CreateBannerAd(const std::string& adUnitId,
                                                    const BannerConfiguration& configuration) {
    // An earlier banner that its owner has released or already destroyed needs no replacing, and
    // then no warning is logged.
    if (auto earlier = banner_.lock(); earlier && earlier->State() != AdState::Destroyed) {
        engine::Log::Warning(std::string(kPrefix) +
                             "a new banner replaces the one still on the network");
        DestroyBanner(*earlier);
    }
    auto banner = Register(std::make_shared<BannerAd>(*this, adUnitId, configuration));
    banner_ = banner;
    return banner;
}

BannerSize AdNetwork::AdaptiveBannerSize() const {
    const engine::Screen& screen = engine::Screen::Of(rt_);
    const float width = static_cast<float>(screen.Width()) / PixelsPerDp(screen);
    // In dp: a width of 360 gives 54, 320 gives 48 and is raised to 50, and 800 gives 120 and is
    // cut to 90.
    const float height = std::clamp(std::round(width * 0.15f), 50.0f, 90.0f);
    return {width, height, true};
}

void AdNetwork::Forget(AdObject& object) {
    std::erase(objects_, &object);
}

void AdNetwork::StartLoad(AdObject& object) {
    const AdState state = object.state_;
    // A full-screen ad that is ready must be shown before it loads again, while a ready banner may
    // load again: that is how its refresh works.
    const bool loadedFullScreen = state == AdState::Ready && object.Format() != AdFormat::Banner;
    if (object.loadRunning_ || state == AdState::Showing || state == AdState::Destroyed ||
        loadedFullScreen) {
        Log("load of '" + object.AdUnitId() + "' ignored");
        return;
    }
    if (!initialized_) {
        // Even this immediate refusal goes through the queue, so the caller never gets loadFailed
        // from inside its own load call. State and loadRunning_ stay untouched, and a later load
        // can go ahead.
        reports_.Schedule(Now(), WhileAlive(object, [](AdObject& o) {
                              o.loadFailed.Raise(AdError{AdErrorCode::NotInitialized,
                                                         "the network has not started"});
                          }));
        return;
    }
    object.loadRunning_ = true;
    // A banner being refreshed stays Ready, which keeps its strip on screen and its area occupied
    // until the new creative arrives; loadRunning_ alone marks the load.
    if (state == AdState::Idle) {
        object.state_ = AdState::Loading;
    }
    Log(std::string("loading ") + AdFormatName(object.Format()) + " '" + object.AdUnitId() + "'");
    reports_.Schedule(Now() + settings_.For(object.Format()).loadDelay,
                      WhileAlive(object, [this](AdObject& o) { FinishLoad(o); }));
}

void AdNetwork::FinishLoad(AdObject& object) {
    // Cleared before any report is raised, so a loadFailed handler can start the next load at
    // once.
    object.loadRunning_ = false;
    // A banner destroyed while loading gets no report, and the auction is not asked, so no
    // creative turn is spent.
    if (object.state_ == AdState::Destroyed) {
        return;
    }
    if (auto* banner = dynamic_cast<BannerAd*>(&object)) {
        // Set whether or not the load succeeds: a failed refresh waits a full interval instead of
        // being repeated every frame.
        banner->refreshAt_ = Now() + settings_.bannerRefreshSeconds;
    }
    const AdAuction::LoadOutcome outcome = auction_.Load(object.Format(), object.AdUnitId());
    if (outcome.error) {
        // Only a first load falls back to Idle. A banner whose refresh failed is still Ready and
        // goes on showing its earlier creative.
        if (object.state_ == AdState::Loading) {
            object.state_ = AdState::Idle;
        }
        Log("load of '" + object.AdUnitId() + "' failed: " + outcome.error->ToString());
        object.loadFailed.Raise(*outcome.error);
        return;
    }
    // State, creative and record are all in place before loaded is raised, because a handler may
    // call Show straight away.
    object.state_ = AdState::Ready;
    object.creativeIndex_ = outcome.creative;
    object.loadedAd_ = auction_.Describe(object.Format(), object.AdUnitId(), outcome.creative);
    if (auto* banner = dynamic_cast<BannerAd*>(&object)) {
        // Each successful load earns its own impression, even when the refresh brings the same
        // creative again.
        banner->impressionCounted_ = false;
    }
    Log("loaded " + object.loadedAd_->ToString());
    object.loaded.Raise(*object.loadedAd_);
}

void AdNetwork::Impression(const AdInfo& ad) {
    const ImpressionData data = auction_.Impression(ad, userConsent_);
    Log("impression " + data.AllData());
    impressionDataReady.Raise(data);
}

// [SECTION] full-screen ads ------------------------------------------------------------------

void AdNetwork::Show(FullScreenAd& ad, const std::string& placement) {
    // This refusal and the next leave the ad's state and any loaded ad alone, so an ad turned away
    // because another is on screen can be shown later. Only a failed render uses it up.
    if (ad.state_ != AdState::Ready) {
        FailDisplay(ad, {AdErrorCode::NotReady, "no ad is loaded"});
        return;
    }
    if (view_ != nullptr) {
        FailDisplay(ad, {AdErrorCode::AdAlreadyShowing, "another ad is on screen"});
        return;
    }
    ad.loadedAd_->placement = placement;
    if (std::optional<AdError> error = auction_.Display(ad.Format())) {
        // Must come before the reset below, since FailDisplay copies the loaded ad's record,
        // placement included, into its report.
        FailDisplay(ad, *error);
        ad.state_ = AdState::Idle;  // the loaded ad is used up
        ad.loadedAd_.reset();
        return;
    }
    ad.state_ = AdState::Showing;
    // This strong reference keeps the ad alive until CloseFullScreen even if the caller lets go of
    // it.
    showing_ = std::static_pointer_cast<FullScreenAd>(ad.shared_from_this());
    const bool rewarded = ad.Format() == AdFormat::Rewarded;
    view_ = std::make_unique<FullScreenAdView>(
        rt_, Canvas(), ad.Format(), settings_.creatives.at(ad.creativeIndex_),
        rewarded ? settings_.rewardedDuration : settings_.interstitialCloseDelay,
        [this] { CloseFullScreen(); });
    Log("showing " + ad.loadedAd_->ToString());
    // The record is copied now because the ad may be closed, and its loadedAd_ cleared, before the
    // report runs. Listeners get displayed first, then the impression.
    reports_.Schedule(Now(), WhileAlive(ad, [this, info = *ad.loadedAd_](FullScreenAd& o) {
                          o.displayed.Raise(info);
                          Impression(info);
                      }));
}

void AdNetwork::FailDisplay(FullScreenAd& ad, const AdError& error) {
    // With nothing loaded there is no record to pass on, so a bare one is made in which the unit
    // id also serves as the name.
    AdInfo info =
        ad.loadedAd_.value_or(AdInfo{ad.AdUnitId(), ad.AdUnitId(), ad.Format(), {}, {}, {}});
    Log("show of '" + ad.AdUnitId() + "' failed: " + error.ToString());
    reports_.Schedule(Now(), WhileAlive(ad, [info, error](FullScreenAd& o) {
                          o.displayFailed.Raise(info, error);
                      }));
}

void AdNetwork::CloseFullScreen() {
    if (showing_ == nullptr) {
        return;
    }
    // The local pointer keeps the ad alive to the end of this method, while the emptied showing_
    // turns a second close into a no-op.
    std::shared_ptr<FullScreenAd> ad = std::move(showing_);
    showing_.reset();
    view_.reset();
    const AdInfo info = ad->loadedAd_.value_or(AdInfo{});
    ad->loadedAd_.reset();
    // Idle before closed is queued, so its handler can load the next ad immediately.
    ad->state_ = AdState::Idle;
    Log("closed " + info.ToString());
    reports_.Schedule(Now(), WhileAlive(*ad, [info](FullScreenAd& o) { o.closed.Raise(info); }));
}

void AdNetwork::AdvanceFullScreen(float seconds) {
    if (view_ != nullptr && view_->Gone()) {
        CloseFullScreen();  // nobody can press its close control any more
        return;
    }
    // The order matters: view_ is tested before it is used, and Advance runs for interstitials
    // too, as their close delay also needs the time. Only then does the format decide whether a
    // reward is due.
    if (view_ == nullptr || !view_->Advance(seconds) || showing_->Format() != AdFormat::Rewarded) {
        return;
    }
    std::shared_ptr<FullScreenAd> ad = showing_;  // a handler may close it
    const Reward reward{settings_.rewardName, settings_.rewardAmount};
    Log("reward earned on '" + ad->AdUnitId() + "'");
    // The format test above makes this cast valid. The reward is raised directly, not queued, as
    // this already runs in the Update phase.
    static_cast<RewardedAd&>(*ad).rewarded.Raise(*ad->loadedAd_, reward);
}

// [SECTION] banner ---------------------------------------------------------------------------

void AdNetwork::DestroyBanner(BannerAd& banner) {
    // A final state: StartLoad refuses it and FinishLoad drops a load still under way.
    banner.state_ = AdState::Destroyed;
    banner.loadedAd_.reset();
    // Destroying an older banner must not detach a newer one that has taken its place.
    if (banner_.lock().get() == &banner) {
        banner_.reset();
    }
    Log("destroyed banner '" + banner.AdUnitId() + "'");
}

engine::Rect AdNetwork::StripRect(const BannerConfiguration& configuration) const {
    const engine::Screen& screen = engine::Screen::Of(rt_);
    const float perDp = PixelsPerDp(screen);
    const engine::Rect bounds = configuration.respectSafeArea
                                    ? screen.SafeArea()
                                    : engine::Rect{0.0f, 0.0f, static_cast<float>(screen.Width()),
                                                   static_cast<float>(screen.Height())};
    const BannerSize& size = configuration.size;
    // An adaptive banner takes the full width of the bounds and ignores its own width figure. A
    // fixed 320 dp at 320 dpi is 640 px, which in bounds 1080 px wide starts 220 px from their
    // left edge.
    const float width = size.adaptive ? bounds.width : std::min(size.width * perDp, bounds.width);
    const float height = std::min(size.height * perDp, bounds.height);
    const float x = bounds.x + (bounds.width - width) * 0.5f;
    // Screen y grows upwards, so the top position is measured down from YMax and the bottom one
    // sits on the lower edge.
    const float y =
        configuration.position == BannerPosition::TopCenter ? bounds.YMax() - height : bounds.y;
    return {x, y, width, height};
}

void AdNetwork::UpdateBanner(double now) {
    std::shared_ptr<BannerAd> banner = banner_.lock();
    BannerArea area;
    if (banner != nullptr && banner->State() == AdState::Ready && banner->visible_) {
        area = {true, banner->configuration_.position, StripRect(banner->configuration_)};
    }
    // Occupied and drawn differ on purpose: a full-screen ad hides the strip, but the area stays
    // reported as taken.
    const bool drawn = area.occupied && view_ == nullptr;
    // The strip goes only when no banner is left; one that is hidden or not yet ready keeps its
    // strip, which is placed as not drawn.
    if (banner == nullptr) {
        strip_.reset();
    } else if (drawn) {
        if (strip_ == nullptr) {
            strip_ = std::make_unique<BannerStripView>(rt_, Canvas());
            stripCreative_ = kNoCreative;
        }
        if (stripCreative_ != banner->creativeIndex_) {
            strip_->SetCreative(settings_.creatives.at(banner->creativeIndex_));
            stripCreative_ = banner->creativeIndex_;
        }
        // Counted in the first frame the creative is really drawn, not when it loads, so an ad
        // waiting behind a full-screen one is not paid for yet.
        if (!banner->impressionCounted_) {
            banner->impressionCounted_ = true;
            Impression(*banner->loadedAd_);
        }
        // An interval of zero or less turns refreshing off. A refresh that falls due while the
        // strip is not drawn waits until it is drawn again.
        if (settings_.bannerRefreshSeconds > 0.0f && now >= banner->refreshAt_ &&
            !banner->loadRunning_) {
            StartLoad(*banner);
        }
    }
    if (strip_ != nullptr) {
        strip_->Place(area.screenRect, drawn);
    }
    if (!(area == bannerArea_)) {
        // Stored before raising, so a handler that asks CurrentBannerArea sees the new value.
        bannerArea_ = area;
        bannerAreaChanged.Raise(bannerArea_);
    }
}

engine::Canvas& AdNetwork::Canvas() {
    // Made on first use, so a network that has shown nothing adds no canvas.
    if (!canvas_) {
        canvas_ = sdkcommon::OverlayUi(rt_).CreateCanvas(kCanvasName, kCanvasSortingOrder);
    }
    return *canvas_.Get();
}

// [SECTION] frame phase ----------------------------------------------------------------------

void AdNetwork::OnPhase(engine::FramePhase phase) {
    if (phase != engine::FramePhase::Update) {
        return;
    }
    const double now = Now();
    // Reports run first, so a banner whose load ends now can be drawn in this same frame. The
    // banner comes last because AdvanceFullScreen may close the view that was hiding it.
    reports_.RunDue(now);
    AdvanceFullScreen(rt_.Clock().UnscaledDeltaTime());
    UpdateBanner(now);
}

}  // namespace adnet
