// AdsManager — the one entry point through which the game shows advertisements: rewarded ones
// (the player watches to earn a reward), interstitials (between moments of play, under the
// interstitial policy ICDData) and the banner.
//
// What it is for: a component of the loading scene's object that survives scene loads, next to
// its MediationComp (the ad network adapter) and TermsAndPrivacyPolicyFlow (the consent flow).
// At start it runs the consent flow; when the flow reports it passes the consent on (the ad
// network, the revenue-analytics component, the event log's collector), starts the adapter,
// becomes ready and starts the analytics hub. Game code then calls the static operations; the
// static events feed the analytics hub and the play-time counters.
//
// Requests and their one callback:
//   ShowRewarded          OK (showing), NOT_LOADED (none loaded: the connectivity probe starts),
//                         ERROR (no ad manager). Callback: true when the reward came first,
//                         false when closed early or the display failed.
//   ShowInter             ON_COOLDOWN (the policy refuses, or this is no moment for it: another
//                         full-screen ad or a form is on screen, or a finger is down),
//                         NOT_LOADED, OK, ERROR. Callback: true when it ends.
//   ShowInterForced       as ShowInter without the policy.
//   …WithSubstitution     a rewarded request that falls back to an interstitial ("_i"), or the
//                         reverse ("_r"); true when something shows. The substitute's callback
//                         says false when it failed to display, so no reward is granted for it.
// The callback runs at most once, synchronously from the adapter's end report, only when the
// request returned OK (true), and never once its instigator object is gone. A new request while
// one is pending completes the pending one with false first.
//
// A bare ad manager (one that `Instance` had to create, without adapter or consent flow) never
// becomes ready: it answers NOT_LOADED and false everywhere.
//
// Clocks: the policy runs on the play-time clock (PlaytimeDataSaver::TimeUnscaled) and the
// runtime's calendar (UTC). The policy record is saved (AFAttributionSetup::ICD_SAVED) at every
// focus loss, pause and quit once the manager is ready.
//
// Frame phase: requests from any phase; the adapter's reports arrive in the ad network's
// Update phase; the connectivity probe is a routine of this component. Never: throws, calls a
// callback inside the request, or shows more than one advertisement at a time.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ads/AdInfo.h"
#include "game/ads/ICDData.h"
#include "sdk/ads/AdTypes.h"

namespace engine {
class Runtime;
}

namespace Tarnwick {

class MediationComp;
class TermsAndPrivacyPolicyFlow;
struct TarnwickCustomSettings;

class AdsManager : public engine::Component {
public:
    AdsManager() = default;
    /// One per object, never copied from a template.
    AdsManager(const AdsManager&) = delete;

    using EAdType = Tarnwick::EAdType;
    enum class EResultCode { OK = 0, NOT_LOADED = 1, ON_COOLDOWN = 3, ERROR = 4 };
    using Callback = std::function<void(bool)>;

    static constexpr const char* SETTINGS_FILE_NAME = "TarnwickCustomSettings";
    /// Real seconds the connectivity probe waits for its HEAD request.
    static constexpr float kProbeTimeoutSeconds = 3.0f;

    // ---- set in the scene
    // ------------------------------------------------------------------------
    bool m_initializeOnStart = true;
    bool m_debugLogsOn = false;
    /// The policy the scene starts with (TarnwickCustomSettings::interstitialPolicy).
    ICDData m_icd;

    // ---- static events (the analytics hub subscribes) ------------------------------------------
    static inline engine::Event<> e_onAdsManagerInitialized;
    static inline engine::Event<EAdType> e_onNewAdLoaded;
    /// The network's ad info and error (either may be null), the kind and the placement.
    static inline engine::Event<const adnet::AdInfo*, const adnet::AdError*, EAdType,
                                const std::string&>
        e_onAdDisplayError;
    static inline engine::Event<const AdInfo&> e_onAdShown;
    static inline engine::Event<const AdInfo&> e_onAdAvailable;
    static inline engine::Event<const AdInfo&> e_onAdStarted;
    static inline engine::Event<> e_onBannerShown;

    // ---- the single instance -------------------------------------------------------------------
    static bool Exist();
    /// The registered instance; when there is none (an error), a bare one on a new object.
    static AdsManager* Instance(engine::Runtime& runtime);
    /// The registered instance, or nullptr.
    static AdsManager* Registered();
    /// Destroys the instance's object; the registration is cleared at once.
    static void Destroy(bool immediate);
    /// An instance exists and has finished its set-up.
    static bool Ready();

    // ---- requests
    // --------------------------------------------------------------------------------
    static EResultCode ShowRewarded(engine::GameObject* a_instigator, Callback a_callback,
                                    const std::string& a_placement);
    static EResultCode ShowInter(const std::string& a_placement);
    static EResultCode ShowInter(engine::GameObject* a_instigator, Callback a_callback,
                                 const std::string& a_placement);
    static EResultCode ShowInterForced(engine::GameObject* a_instigator, Callback a_callback,
                                       const std::string& a_placement);
    static bool ShowRewardedWithSubstitution(engine::GameObject* a_instigator, Callback a_callback,
                                             const std::string& a_placement);
    static bool ShowInterWithSubstitution(engine::GameObject* a_instigator, Callback a_callback,
                                          const std::string& a_placement);

    // ---- questions ------------------------------------------------------------------------------
    /// REWARDED: one is loaded; INTER: one is loaded and, with `a_checkConditionsMet`, the
    /// policy allows it now; BANNER: always false.
    static bool HasLoadedAd(EAdType a_adType, bool a_checkConditionsMet);
    /// Whether ShowInter would show one now: loaded, the policy allows it and the moment is free.
    static bool MayShowInterstitialNow();
    /// Seconds until the policy's run delay and gap allow an interstitial; −1 without manager.
    static float CooldownLeft();
    static int GetCooldownBetweenInters();
    static int GetSessionCooldown();
    static bool CanShowBanner() { return Exist(); }

    // ---- control --------------------------------------------------------------------------------
    static void ToggleBanner(bool a_show);
    /// Restarts the gap between interstitials from now.
    static void RestartInterstitialCooldown();
    static void SetTutorialComplete(bool a_flag);
    /// Shows the consent service's privacy options (ready managers only).
    static void ShowCMPFlow();
    /// Whether the player's region requires privacy options (logged).
    static bool IsGDPR(const engine::Runtime& runtime);
    /// The runtime's settings (see TarnwickCustomSettings::For).
    static const TarnwickCustomSettings* LoadTarnwickCustomSettings(engine::Runtime& runtime);

    // ---- instance operations --------------------------------------------------------------------
    void StartTermsAndPrivacyPolicyFlow();
    /// Replaces the policy with a copy; nullopt changes nothing.
    void UpdateICDData(const std::optional<ICDData>& a_data);
    /// Turns the scene's record into a usable policy (a long general cooldown becomes a
    /// calendar start from now).
    void ValidateICDData();
    /// Keeps `a_callback` and `a_instigator` for the advertisement about to show.
    void SetCallback(Callback a_callback, engine::GameObject* a_instigator);
    void DebugLogCurrentInterConditions() const;

    bool IsReady() const { return m_ready; }
    const ICDData& CurrentICD() const { return m_icd; }
    float LastVideoAdShown() const { return m_lastVideoAdShown; }
    const std::optional<AdInfo>& CurrentAdInfo() const { return m_currentAdInfo; }
    MediationComp* Mediation() const { return m_mediationComp.Get(); }

    // ---- lifecycle ------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    ICDData::Moment Now() const;
    bool InterstitialMomentFree() const;
    EResultCode RequestRewarded(engine::GameObject* instigator, Callback callback,
                                const std::string& placement);
    EResultCode RequestInter(engine::GameObject* instigator, Callback callback,
                             const std::string& placement, bool underPolicy);
    void ShowAdInner(EAdType type, const std::string& placement);
    /// Hands the pending callback `result` when its instigator still exists, and forgets both.
    bool CompletePending(bool result);

    /// Tells the ad network, the revenue SDK and the event collector the player's consent.
    void PassConsent(bool hasConsent);
    void OnTermsAccepted(bool hasConsent);
    void InitInternal();
    void SubscribeToMediation();
    void Mediation_OnFinishAdsEvent(bool finished);
    void Mediation_OnInterDismissedEvent();
    void Mediation_OnErrorEvent(const adnet::AdInfo& info, const adnet::AdError& error,
                                EAdType type);
    engine::Routine ProbeConnectivity();
    void ReportConnectivity(bool hasInternet);
    void SaveICD();

    static inline engine::Ref<AdsManager> m_instance;

    bool m_ready = false;
    bool m_duplicate = false;
    bool m_consentHandled = false;
    engine::Ref<TermsAndPrivacyPolicyFlow> m_termsFlow;
    const TarnwickCustomSettings* m_tarnwickSettings = nullptr;
    engine::Ref<MediationComp> m_mediationComp;
    std::optional<AdInfo> m_currentAdInfo;
    float m_lastVideoAdShown = 0.0f;
    engine::Ref<engine::GameObject> m_adsInstigatorObj;
    Callback m_callbackPending;
    /// The advertisement now showing stands in for a rewarded one the player asked for.
    bool m_currentIsSubstitute = false;
    bool m_currentDisplayFailed = false;
    engine::Subscription m_termsSubscription;
    std::vector<engine::Subscription> m_mediationSubscriptions;
};

}  // namespace Tarnwick
