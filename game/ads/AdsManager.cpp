/*
 * Routes advertisement requests from static entry points to one registered manager, which applies
 * the policy, keeps a single pending callback with its instigator and tells the mediation
 * component to show. That component's reports return through subscriptions, complete the callback
 * and restart the interstitial gap. Start-up is ordered: Awake registers, Start opens the terms
 * flow, and its answer passes consent on before mediation is initialised. Cooldown state is loaded
 * during that initialisation and saved when the application loses focus, pauses or quits.
 */
#include "game/ads/AdsManager.h"

// Sections: the single instance · requests · questions and control · consent and start-up ·
// the adapter's reports · connectivity probe · lifecycle.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/world/Input.h"
#include "game/ads/MediationComp.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "game/analytics/AFAttributionSetup.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/PlaytimeDataSaver.h"
#include "game/analytics/RevenueAnalyticsComp.h"
#include "game/consent/TermsAndPrivacyPolicyFlow.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/consent/ConsentService.h"
#include "sdk/events/EventLog.h"

namespace Tarnwick {
namespace {

constexpr const char* kNoManager = "[Tarnwick] Ads Manager doesn't exist!";

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// An object already queued for destruction counts as gone although its pointer still works until
// the end of the frame.
bool Gone(const engine::GameObject* object) {
    return object == nullptr || object->DestroyRequested();
}

}  // namespace

// ---- the single instance -----------------------------------------------------------------------

bool AdsManager::Exist() {
    return m_instance.Alive();
}

AdsManager* AdsManager::Registered() {
    return m_instance.Get();
}

AdsManager* AdsManager::Instance(engine::Runtime& runtime) {
    AdsManager* registered = Registered();
    // The registration is shared by all runtimes, so a manager that belongs to another one is not
    // returned; a new one is created here and takes over the registration in its Awake.
    if (registered != nullptr && &registered->GetRuntime() == &runtime) {
        return registered;
    }
    engine::Log::Error("[Tarnwick] AdsManager wasn't created yet!");
    engine::GameObject* object = runtime.CreateObject("AdsManager");
    return object->AddComponent<AdsManager>();
}

void AdsManager::Destroy(bool /*immediate*/) {
    // The engine destroys at the end of the frame inside a frame and at once outside one, so
    // both forms end the same way; the registration is cleared now either way.
    AdsManager* registered = Registered();
    m_instance.Reset();
    if (registered != nullptr) {
        registered->GetRuntime().Destroy(&registered->GetGameObject());
    }
}

bool AdsManager::Ready() {
    // Exist() comes first so that the pointer is only followed when a manager is registered.
    return Exist() && Registered()->m_ready;
}

// ---- requests ----------------------------------------------------------------------------------

AdsManager::EResultCode AdsManager::ShowRewarded(engine::GameObject* a_instigator,
                                                 Callback a_callback,
                                                 const std::string& a_placement) {
    AdsManager* manager = Registered();
    if (manager == nullptr) {
        engine::Log::Error(kNoManager);
        return EResultCode::ERROR;
    }
    return manager->RequestRewarded(a_instigator, std::move(a_callback), a_placement);
}

AdsManager::EResultCode AdsManager::ShowInter(const std::string& a_placement) {
    return ShowInter(nullptr, {}, a_placement);
}

AdsManager::EResultCode AdsManager::ShowInter(engine::GameObject* a_instigator, Callback a_callback,
                                              const std::string& a_placement) {
    AdsManager* manager = Registered();
    if (manager == nullptr) {
        engine::Log::Error(kNoManager);
        return EResultCode::ERROR;
    }
    return manager->RequestInter(a_instigator, std::move(a_callback), a_placement, true);
}

// Skips both the cooldown and the free-moment test by passing false for the policy; only loading
// can still refuse the request.
AdsManager::EResultCode AdsManager::ShowInterForced(engine::GameObject* a_instigator,
                                                    Callback a_callback,
                                                    const std::string& a_placement) {
    AdsManager* manager = Registered();
    if (manager == nullptr) {
        return EResultCode::ERROR;
    }
    return manager->RequestInter(a_instigator, std::move(a_callback), a_placement, false);
}

bool AdsManager::ShowRewardedWithSubstitution(engine::GameObject* a_instigator, Callback a_callback,
                                              const std::string& a_placement) {
    if (Gone(a_instigator)) {
        return false;
    }
    // The callback is passed as a copy because the interstitial attempt below may still need it.
    const EResultCode rewarded = ShowRewarded(a_instigator, a_callback, a_placement);
    if (rewarded == EResultCode::OK) {
        return true;
    }
    // Only a missing advertisement leads to the substitute; without a manager the result is ERROR
    // and the method gives up here.
    if (rewarded != EResultCode::NOT_LOADED) {
        return false;
    }
    // The suffix keeps substitutes apart in the events: "revive_hero" is reported as
    // "revive_hero_i".
    if (ShowInterForced(a_instigator, std::move(a_callback), a_placement + "_i") !=
        EResultCode::OK) {
        return false;
    }
    // Has to follow the request, since ShowAdInner clears this flag for each new advertisement.
    Registered()->m_currentIsSubstitute = true;
    return true;
}

bool AdsManager::ShowInterWithSubstitution(engine::GameObject* a_instigator, Callback a_callback,
                                           const std::string& a_placement) {
    if (Gone(a_instigator)) {
        return false;
    }
    const EResultCode inter = ShowInter(a_instigator, a_callback, a_placement);
    if (inter == EResultCode::OK) {
        return true;
    }
    if (inter != EResultCode::NOT_LOADED) {
        return false;  // a refusal of the policy is not worked around
    }
    // The rewarded substitute is reported under the placement with "_r" added, and its callback
    // gets false when the user does not finish it.
    return ShowRewarded(a_instigator, std::move(a_callback), a_placement + "_r") == EResultCode::OK;
}

AdsManager::EResultCode AdsManager::RequestRewarded(engine::GameObject* instigator,
                                                    Callback callback,
                                                    const std::string& placement) {
    MediationComp* mediation = Mediation();
    if (mediation == nullptr || !mediation->IsReady(EAdType::REWARDED)) {
        // The probe runs on in the background; the caller gets NOT_LOADED at once and does not
        // wait for it.
        StartRoutine(ProbeConnectivity());
        return EResultCode::NOT_LOADED;
    }
    // The callback is stored before anything is shown, so a report that arrives during ShowAdInner
    // already finds it.
    SetCallback(std::move(callback), instigator);
    ShowAdInner(EAdType::REWARDED, placement);
    return EResultCode::OK;
}

AdsManager::EResultCode AdsManager::RequestInter(engine::GameObject* instigator, Callback callback,
                                                 const std::string& placement, bool underPolicy) {
    // Policy is tested before loading, so a request that fails both gives ON_COOLDOWN.
    // ShowInterWithSubstitution relies on this order: during a cooldown it must not fall back to a
    // rewarded advertisement.
    if (underPolicy &&
        (!m_icd.IsShowConditionsMet(m_lastVideoAdShown, Now()) || !InterstitialMomentFree())) {
        return EResultCode::ON_COOLDOWN;
    }
    MediationComp* mediation = Mediation();
    if (mediation == nullptr || !mediation->IsReady(EAdType::INTER)) {
        return EResultCode::NOT_LOADED;
    }
    SetCallback(std::move(callback), instigator);
    ShowAdInner(EAdType::INTER, placement);
    return EResultCode::OK;
}

void AdsManager::ShowAdInner(EAdType type, const std::string& placement) {
    // The record and both flags are set before the events and the mediation call, because the
    // report handlers read them.
    m_currentAdInfo = AdInfo(placement, type, true, "available");
    m_currentIsSubstitute = false;
    m_currentDisplayFailed = false;
    // Handlers get a copy, since the member can be reset or replaced while the events are being
    // raised.
    const AdInfo shown = *m_currentAdInfo;
    e_onAdAvailable.Raise(shown);
    e_onAdStarted.Raise(shown);
    if (MediationComp* mediation = Mediation()) {
        if (type == EAdType::INTER) {
            mediation->ShowInter();
        } else if (type == EAdType::REWARDED) {
            mediation->ShowRewarded();
        }
    }
}

void AdsManager::SetCallback(Callback a_callback, engine::GameObject* a_instigator) {
    // A request that never got its end report would otherwise wait for ever.
    CompletePending(false);
    m_callbackPending = std::move(a_callback);
    m_adsInstigatorObj = engine::Ref<engine::GameObject>(a_instigator);
}

// Ends the pending request and returns whether its instigator still exists. A request made without
// an instigator also returns false, and its callback is dropped without being called.
bool AdsManager::CompletePending(bool result) {
    engine::GameObject* instigator = m_adsInstigatorObj.Get();
    // Both members are emptied before the callback runs, so a callback that requests another
    // advertisement cannot cause itself to be called a second time.
    Callback callback = std::move(m_callbackPending);
    m_callbackPending = nullptr;
    m_adsInstigatorObj.Reset();
    if (Gone(instigator)) {
        return false;
    }
    if (callback) {
        callback(result);
    }
    return true;
}

// ---- questions and control ---------------------------------------------------------------------

bool AdsManager::HasLoadedAd(EAdType a_adType, bool a_checkConditionsMet) {
    AdsManager* manager = Registered();
    if (manager == nullptr || manager->Mediation() == nullptr) {
        return false;
    }
    const bool loaded = manager->Mediation()->IsReady(a_adType);
    // The cooldown test applies to interstitials only; for the other types the flag has no effect.
    if (a_adType != EAdType::INTER || !a_checkConditionsMet) {
        return loaded;
    }
    return loaded &&
           manager->m_icd.IsShowConditionsMet(manager->m_lastVideoAdShown, manager->Now());
}

bool AdsManager::MayShowInterstitialNow() {
    // A true result from HasLoadedAd proves that a manager is registered, which makes the pointer
    // on the right valid.
    return HasLoadedAd(EAdType::INTER, true) && Registered()->InterstitialMomentFree();
}

bool AdsManager::InterstitialMomentFree() const {
    const engine::Runtime& rt = GetRuntime();
    if (const adnet::AdNetwork* network = adnet::AdNetwork::Of(rt);
        network != nullptr && network->IsFullScreenAdShowing()) {
        return false;
    }
    if (const consentsvc::ConsentService* consent = consentsvc::ConsentService::Of(rt);
        consent != nullptr && consent->IsFormShowing()) {
        return false;
    }
    if (const auto* input = rt.GetService<engine::Input>()) {
        // A finger lifted in this very frame has phase Ended and does not block, so a request made
        // on the release of a tap can still pass.
        for (const engine::TouchPoint& touch : input->Touches()) {
            if (touch.phase != engine::TouchPhase::Ended &&
                touch.phase != engine::TouchPhase::Cancelled) {
                return false;  // never in the middle of a tap or a drag
            }
        }
    }
    return true;
}

// Gives the seconds of playtime until the time limits allow an interstitial, or -1 without a
// manager. Neither the tutorial flag nor loading is considered, so 0 alone does not mean that one
// can be shown.
float AdsManager::CooldownLeft() {
    AdsManager* manager = Registered();
    if (manager == nullptr) {
        return -1.0f;
    }
    const ICDData& icd = manager->m_icd;
    const float t = manager->Now().playtime;
    // The longer of the two start limits counts: with 0 carried over, a session cooldown of 60 and
    // playtime 45, the answer is 15.
    const float g =
        std::max(icd.generalCooldownPlaytimeRemained, static_cast<float>(icd.cooldownSession));
    if (t <= g) {
        return g - t;
    }
    if (manager->m_lastVideoAdShown == 0.0f) {
        return 0.0f;  // nothing ended in this run: the gap does not hold anything back
    }
    // With the last advertisement at 100, a gap of 30 and playtime 110, 20 seconds remain; once
    // the gap has passed the result stays at 0.
    return std::max(0.0f,
                    manager->m_lastVideoAdShown + static_cast<float>(icd.cooldownBetween) - t);
}

int AdsManager::GetCooldownBetweenInters() {
    return Exist() ? Registered()->m_icd.cooldownBetween : 0;
}

int AdsManager::GetSessionCooldown() {
    return Exist() ? Registered()->m_icd.cooldownSession : 0;
}

void AdsManager::ToggleBanner(bool a_show) {
    AdsManager* manager = Registered();
    if (manager == nullptr) {
        engine::Log::Error(kNoManager);
        return;
    }
    if (MediationComp* mediation = manager->Mediation()) {
        mediation->ToggleBanner(a_show);
    }
}

void AdsManager::RestartInterstitialCooldown() {
    // Moves the start of the gap to the present moment, as if an advertisement had just ended;
    // without a manager nothing happens.
    if (AdsManager* manager = Registered()) {
        manager->m_lastVideoAdShown = manager->Now().playtime;
    }
}

void AdsManager::SetTutorialComplete(bool a_flag) {
    AdsManager* manager = Registered();
    if (manager == nullptr) {
        engine::Log::Error("[Tarnwick] AdsManager doesn't exist!");
        return;
    }
    // Changes only the data in memory; it is handed on for saving at the next SaveICD.
    manager->m_icd.tutorialCompleted = a_flag;
}

void AdsManager::ShowCMPFlow() {
    if (!Ready()) {
        return;
    }
    consentsvc::ConsentService* consent =
        consentsvc::ConsentService::Of(Registered()->GetRuntime());
    if (consent == nullptr) {
        engine::Log::Error("OnPrivacyOptionsFormDissmissed error: no consent service");
        return;
    }
    // A changed answer reaches the services at once: withdrawn consent stops the personalised
    // ads and the sending of events in this run, not only from the next start.
    engine::Ref<AdsManager> manager(Registered());
    // The callback holds a reference and not a bare pointer, because the form may be closed after
    // the manager is destroyed. Only consent is passed on again; start-up is not repeated.
    consent->ShowPrivacyOptionsForm([manager](const std::optional<consentsvc::FormError>& error) {
        if (error) {
            engine::Log::Error("OnPrivacyOptionsFormDissmissed error: " + error->message);
            return;
        }
        AdsManager* m = manager.Get();
        // Without a living manager or terms flow there is no answer to read, so the services keep
        // the consent they have.
        if (const TermsAndPrivacyPolicyFlow* flow = m ? m->m_termsFlow.Get() : nullptr) {
            m->PassConsent(flow->ConsentGranted());
        }
    });
}

bool AdsManager::IsGDPR(const engine::Runtime& runtime) {
    const consentsvc::ConsentService* consent = consentsvc::ConsentService::Of(runtime);
    if (consent == nullptr) {
        engine::Log::Warning("[Tarnwick] consent service privacy options: no consent service");
        return false;
    }
    const auto status = consent->GetPrivacyOptionsRequirementStatus();
    engine::Log::Warning("[Tarnwick] consent service privacy options requirement: " +
                         std::to_string(static_cast<int>(status)));
    // Any status other than Required gives false, as does a missing consent service above.
    return status == consentsvc::PrivacyOptionsRequirementStatus::Required;
}

const TarnwickCustomSettings* AdsManager::LoadTarnwickCustomSettings(engine::Runtime& runtime) {
    return TarnwickCustomSettings::For(runtime);
}

void AdsManager::UpdateICDData(const std::optional<ICDData>& a_data) {
    if (!a_data) {
        return;
    }
    // Replaces the whole record, including the tutorial flag, so the caller must supply every
    // field; an empty optional above leaves the current data alone.
    m_icd = *a_data;
    if (m_debugLogsOn) {
        engine::Log::Info(m_icd.ToString());
    }
}

void AdsManager::ValidateICDData() {
    m_icd.Validate(GetRuntime().GetCalendar().UtcNowTicks());
}

void AdsManager::DebugLogCurrentInterConditions() const {
    if (m_debugLogsOn) {
        engine::Log::Info(m_icd.ToString());
    }
}

// Pairs unscaled playtime, which the gap between advertisements is measured in, with calendar time
// in UTC ticks.
ICDData::Moment AdsManager::Now() const {
    engine::Runtime& rt = GetRuntime();
    return {PlaytimeDataSaver::TimeUnscaled(rt), rt.GetCalendar().UtcNowTicks()};
}

// ---- consent and start-up ----------------------------------------------------------------------

void AdsManager::StartTermsAndPrivacyPolicyFlow() {
    auto* flow = GetComponent<TermsAndPrivacyPolicyFlow>();
    if (flow == nullptr) {
        engine::Log::Error(
            "[Tarnwick] AdsManager has no TermsAndPrivacyPolicyFlow; advertising stays off");
        return;
    }
    m_termsFlow = engine::Ref<TermsAndPrivacyPolicyFlow>(flow);
    // Subscribed before StartFlow, so an answer raised during that call is not missed.
    m_termsSubscription =
        flow->e_onTermsAccepted.Subscribe([this](bool hasConsent) { OnTermsAccepted(hasConsent); });
    flow->StartFlow();
}

// Hands one answer to the ad network, revenue analytics and the event log. It runs at start-up and
// again after the privacy form, so it must stay repeatable.
void AdsManager::PassConsent(bool hasConsent) {
    engine::Runtime& rt = GetRuntime();
    if (adnet::AdNetwork* network = adnet::AdNetwork::Of(rt)) {
        network->SetHasUserConsent(hasConsent);
    }
    RevenueAnalyticsComp::SetConsentValues(rt, hasConsent);
    if (auto* log = rt.GetService<sdk::events::EventLog>()) {
        log->SetCollectionConsent(hasConsent);
    }
}

void AdsManager::OnTermsAccepted(bool hasConsent) {
    // The flag lets start-up run once even if the flow reports again; a second run would add a
    // second set of mediation subscriptions.
    if (m_consentHandled) {
        return;
    }
    m_consentHandled = true;
    if (m_debugLogsOn) {
        engine::Log::Warning(std::string("ON TERMS AND ATT FLOW RESULT: ") + BoolText(hasConsent));
    }
    // Consent goes out before InitInternal, so the services know the answer before mediation is
    // initialised.
    PassConsent(hasConsent);
    InitInternal();
    TarnwickAnalytics::AnalyticsManager* analytics =
        TarnwickAnalytics::AnalyticsManager::Registered();
    // The registered analytics manager may belong to another runtime, and that one must not be
    // initialised from here.
    if (analytics == nullptr || &analytics->GetRuntime() != &GetRuntime()) {
        engine::Log::Error(
            "[Tarnwick] Error in initializing Analytics! It doesn't exist on Scene!");
    } else if (analytics->m_useAutoInit) {
        analytics->Init();
    }
}

void AdsManager::InitInternal() {
    engine::Log::Info("[Tarnwick] Init internal");
    engine::Runtime& rt = GetRuntime();
    // Saved data replaces the current values as it is; only when none exists are the component's
    // own values validated.
    if (std::optional<ICDData> saved = AFAttributionSetup::ICD_SAVED(rt)) {
        m_icd = *saved;
    } else {
        ValidateICDData();
    }
    // Zero stands for no advertisement ended in this run; CooldownLeft then ignores the gap.
    m_lastVideoAdShown = 0.0f;
    m_tarnwickSettings = LoadTarnwickCustomSettings(rt);
    MediationComp* mediation = Mediation();
    if (mediation != nullptr && m_tarnwickSettings != nullptr) {
        mediation->Init(*m_tarnwickSettings);
        SubscribeToMediation();
    } else if (mediation == nullptr) {
        engine::Log::Error("[Tarnwick] AdsManager has no MediationComp; advertising stays off");
    }
    // Set even when mediation or settings are missing, so code waiting for the event still
    // proceeds; without a mediation component, requests past the policy test give NOT_LOADED. It
    // precedes the event so that handlers see Ready() as true.
    m_ready = true;
    e_onAdsManagerInitialized.Raise();
}

// Needs a mediation component, which the caller has tested for. Several handlers capture `this`,
// so the subscriptions are kept in a member that OnDestroy clears.
void AdsManager::SubscribeToMediation() {
    MediationComp& mediation = *Mediation();
    m_mediationSubscriptions.push_back(mediation.e_onFinishAds.Subscribe(
        [this](bool finished) { Mediation_OnFinishAdsEvent(finished); }));
    m_mediationSubscriptions.push_back(
        mediation.m_onAdLoaded.Subscribe([](EAdType type) { e_onNewAdLoaded.Raise(type); }));
    m_mediationSubscriptions.push_back(
        mediation.e_onInterDismissed.Subscribe([this] { Mediation_OnInterDismissedEvent(); }));
    m_mediationSubscriptions.push_back(mediation.e_onDisplayAdError.Subscribe(
        [this](const adnet::AdInfo& info, const adnet::AdError& error, EAdType type) {
            Mediation_OnErrorEvent(info, error, type);
        }));
    m_mediationSubscriptions.push_back(mediation.m_onBannerAdLoaded.Subscribe(
        [](const adnet::AdInfo&) { e_onBannerShown.Raise(); }));
}

// ---- the adapter's reports ---------------------------------------------------------------------

void AdsManager::Mediation_OnFinishAdsEvent(bool finished) {
    // Completing comes first and empties the callback, so a repeated report cannot call it again.
    const bool hadInstigator = CompletePending(finished);
    if (!hadInstigator && m_currentAdInfo) {
        engine::Log::Warning("[Tarnwick] Ads Instigator was destroyed or nulled");
    }
    if (!m_currentAdInfo) {
        return;  // the second report of the same advertisement
    }
    // The record is copied and closed before the event goes out, so handlers of e_onAdShown find
    // no advertisement open.
    AdInfo ended = *m_currentAdInfo;
    ended.Availability = finished ? "watched" : "canceled";
    m_currentAdInfo.reset();
    // Rewarded advertisements that end through this report restart the interstitial gap too.
    m_lastVideoAdShown = Now().playtime;
    e_onAdShown.Raise(ended);
}

void AdsManager::Mediation_OnInterDismissedEvent() {
    // An interstitial always ends well for its caller, except one shown in place of a rewarded
    // advertisement that could not be displayed: that one earns no reward.
    const bool result = !(m_currentIsSubstitute && m_currentDisplayFailed);
    // An ordinary interstitial passes true even after a display error; a substitute passes true
    // only if no such error was reported.
    if (!CompletePending(result)) {
        engine::Log::Warning("[Tarnwick] Ads Instigator was destroyed or nulled");
    }
    m_lastVideoAdShown = Now().playtime;
    // The record may already be closed by a finish report, and then e_onAdShown is not raised a
    // second time.
    if (m_currentAdInfo) {
        const AdInfo ended = *m_currentAdInfo;
        m_currentAdInfo.reset();
        e_onAdShown.Raise(ended);
    }
}

void AdsManager::Mediation_OnErrorEvent(const adnet::AdInfo& info, const adnet::AdError& error,
                                        EAdType type) {
    if (!m_currentAdInfo) {
        return;
    }
    // Only notes the failure; the callback stays pending until a finish or dismissal report
    // arrives, and the dismissal handler reads this flag.
    m_currentDisplayFailed = true;
    // Copied out so that the text survives a handler that closes the record.
    const std::string placement = m_currentAdInfo->Placement;
    e_onAdDisplayError.Raise(&info, &error, type, placement);
}

// ---- connectivity probe ------------------------------------------------------------------------

engine::Routine AdsManager::ProbeConnectivity() {
    // Answers without a request when the platform, the settings or the network is missing;
    // otherwise it waits for a HEAD request and judges by its result.
    engine::Platform* platform = engine::Platform::Of(GetRuntime());
    const TarnwickCustomSettings* settings = TarnwickCustomSettings::For(GetRuntime());
    if (platform == nullptr || settings == nullptr ||
        platform->InternetReachability() == engine::NetworkReachability::NotReachable) {
        ReportConnectivity(false);
        co_return;
    }
    std::shared_ptr<engine::HttpHeadRequest> request =
        platform->SendHeadRequest(settings->connectivityProbeUrl, kProbeTimeoutSeconds);
    // A probe stopped with its component must not leave its request running.
    struct AbortUnlessDone {
        // The bare pointer stays valid because `release` is declared after `request` and is
        // therefore destroyed before it.
        engine::HttpHeadRequest* request;
        ~AbortUnlessDone() { request->Abort(); }
    } release{request.get()};
    const engine::HttpHeadRequest* watched = request.get();
    engine::WaitUntil done{[watched] { return watched->IsDone(); }};
    co_await std::move(done);
    const engine::HttpResult result = request->Response().result;
    // Only these two results count as offline; any other outcome is reported as having internet.
    if (result == engine::HttpResult::ConnectionError ||
        result == engine::HttpResult::ProtocolError) {
        engine::Log::Warning("[Tarnwick] Some problem with connection.");
        ReportConnectivity(false);
    } else {
        ReportConnectivity(true);
    }
}

void AdsManager::ReportConnectivity(bool hasInternet) {
    // Only an advertisement that is open when the probe ends can be amended; otherwise no event is
    // raised.
    if (!m_currentAdInfo) {
        return;
    }
    m_currentAdInfo->Availability = "not_available";
    m_currentAdInfo->HasInternet = hasInternet;
    const AdInfo amended = *m_currentAdInfo;
    e_onAdAvailable.Raise(amended);
}

// ---- lifecycle ---------------------------------------------------------------------------------

void AdsManager::Awake() {
    AdsManager* registered = Registered();
    // Only a second manager in the same runtime is a duplicate. Its flag matters because
    // destruction may wait for the end of the frame, and Start and SaveICD must do nothing until
    // then.
    if (registered != nullptr && registered != this && &registered->GetRuntime() == &GetRuntime()) {
        m_duplicate = true;
        engine::Log::Error("[Tarnwick] Two AdsManagers at the same time!");
        GetRuntime().Destroy(&GetGameObject());
        return;
    }
    m_instance = engine::Ref<AdsManager>(this);
    // Only a root object is marked to outlive scene changes; under a parent the manager shares the
    // parent's lifetime.
    if (GetGameObject().Parent() == nullptr) {
        GetRuntime().DontDestroyOnLoad(&GetGameObject());
    }
    m_mediationComp = engine::Ref<MediationComp>(GetComponent<MediationComp>());
}

void AdsManager::Start() {
    if (!m_duplicate && m_initializeOnStart) {
        StartTermsAndPrivacyPolicyFlow();
    }
}

void AdsManager::OnApplicationFocus(bool focused) {
    if (!focused) {
        SaveICD();
    }
}

void AdsManager::OnApplicationPause(bool paused) {
    if (paused) {
        SaveICD();
    }
}

void AdsManager::OnApplicationQuit() {
    SaveICD();
}

void AdsManager::SaveICD() {
    // Before initialisation the saved data has not been read yet, so saving then would overwrite
    // it with the component's initial values.
    if (!m_ready || m_duplicate) {
        return;
    }
    engine::Runtime& rt = GetRuntime();
    AFAttributionSetup::SetICD_SAVED(rt, m_icd.ForSaving(Now().playtime));
    if (auto* store = rt.GetService<engine::PreferencesStore>()) {
        // Written out at once, since a mobile system may end the application in the background
        // without a further call.
        store->Save();
    }
}

void AdsManager::OnDestroy() {
    // A duplicate being destroyed must not clear the registration of the manager that stays.
    if (m_instance == this) {
        m_instance.Reset();
    }
    // Dropped here because their handlers point to this object.
    m_termsSubscription.Reset();
    m_mediationSubscriptions.clear();
}

}  // namespace Tarnwick
