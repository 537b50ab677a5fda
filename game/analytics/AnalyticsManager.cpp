/*
 * Keeps one registered analytics hub and passes events to the components beside it. Awake
 * registers the hub and caches its components, Start subscribes to the ad manager, and Init,
 * called separately, starts attribution. The event methods are static: each call finds the hub
 * through m_instance, so callers and subscriptions need no pointer to it. OnDestroy drops the
 * subscriptions and the registration.
 */
#include "game/analytics/AnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AttributionComp.h"
#include "game/analytics/EventAnalyticsComp.h"
#include "game/analytics/PlaytimeDataSaver.h"

namespace TarnwickAnalytics {
namespace {

constexpr const char* kNoHub = "[Tarnwick] Analytics Manager doesn't exist!";

}  // namespace

// ---- the single instance -----------------------------------------------------------------------

bool AnalyticsManager::Exist() {
    return m_instance.Alive();
}

AnalyticsManager* AnalyticsManager::Registered() {
    return m_instance.Get();
}

// A hub registered under another runtime does not count as this one's, so the pointer returned
// belongs to the runtime passed in. The fallback object gets only this component, without the
// event, play-time and attribution components.
AnalyticsManager* AnalyticsManager::Instance(engine::Runtime& runtime) {
    AnalyticsManager* registered = Registered();
    if (registered != nullptr && &registered->GetRuntime() == &runtime) {
        return registered;
    }
    engine::Log::Error("AnalyticsManager wasn't created yet!");
    return runtime.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
}

void AnalyticsManager::Destroy(bool /*immediate*/) {
    // Read before the reset, because afterwards the hub could no longer be found to destroy its
    // object. With no hub registered the call does nothing.
    AnalyticsManager* registered = Registered();
    m_instance.Reset();
    if (registered != nullptr) {
        registered->GetRuntime().Destroy(&registered->GetGameObject());
    }
}

void AnalyticsManager::Init() {
    if (m_initialized) {
        engine::Log::Error(
            "[Tarnwick] Analytics is trying to initialize for the second time. Check if there "
            "is a logic error!");
        return;
    }
    // Only reports whether Awake found the component; a missing one does not stop attribution from
    // starting.
    if (m_eventAnalyticsComp.Alive()) {
        engine::Log::Info("[Tarnwick] Event analytics component is on the hub");
    } else {
        engine::Log::Error("[Tarnwick] Event analytics component is missing on the hub");
    }
    m_attributionComp = engine::Ref<AttributionComp>(GetComponent<AttributionComp>());
    if (AttributionComp* attribution = m_attributionComp.Get()) {
        attribution->Init();
        engine::Log::Info("[Tarnwick] Attribution started");
    } else {
        engine::Log::Error("[Tarnwick] Attribution component is missing on the hub");
    }
    // Set even when the attribution component is missing, so a later call logs the second-time
    // error and does not look for it again.
    m_initialized = true;
}

// ---- events ------------------------------------------------------------------------------------

EventAnalyticsComp* AnalyticsManager::Events() {
    AnalyticsManager* hub = Registered();
    if (hub == nullptr) {
        engine::Log::Error(kNoHub);
        return nullptr;
    }
    EventAnalyticsComp* events = hub->m_eventAnalyticsComp.Get();
    if (events == nullptr) {
        engine::Log::Error("[Tarnwick] The event-analytics service is not initialised on the hub");
    }
    return events;
}

void AnalyticsManager::CustomEvent(const std::string& a_eventName,
                                   const EventParameters& a_parameters, bool a_sendEventsBuffer) {
    AnalyticsManager* hub = Registered();
    if (hub == nullptr) {
        engine::Log::Error(kNoHub);
        return;
    }
    // Looks the component up again when the cached reference is dead, so one added to the hub
    // after Awake is still found. The result is cached for Events as well.
    if (!hub->m_eventAnalyticsComp.Alive()) {
        hub->m_eventAnalyticsComp =
            engine::Ref<EventAnalyticsComp>(hub->GetComponent<EventAnalyticsComp>());
    }
    EventAnalyticsComp* events = hub->m_eventAnalyticsComp.Get();
    if (events == nullptr) {
        engine::Log::Error("[Tarnwick] Event analytics component is missing on the hub");
        return;
    }
    events->SendCustomEvent(a_eventName, a_parameters, a_sendEventsBuffer);
}

void AnalyticsManager::RateUs(int a_rateResult) {
    if (EventAnalyticsComp* events = Events()) {
        events->RateUs(a_rateResult);
    }
}

void AnalyticsManager::ABTestInitAttributes(const std::string& a_value) {
    if (EventAnalyticsComp* events = Events()) {
        events->ABTestInitAttributes(a_value);
    }
}

// ---- the ad manager's events -------------------------------------------------------------------

void AnalyticsManager::OnAdAvailable(const Tarnwick::AdInfo& a_adInfo) {
    if (EventAnalyticsComp* events = Events()) {
        events->VideoAdAvailable(a_adInfo);
    }
}

void AnalyticsManager::OnAdStarted(const Tarnwick::AdInfo& a_adInfo) {
    if (EventAnalyticsComp* events = Events()) {
        events->VideoAdStarted(a_adInfo);
    }
}

void AnalyticsManager::OnAdWatched(const Tarnwick::AdInfo& a_adInfo) {
    EventAnalyticsComp* events = Events();
    if (events == nullptr) {
        return;
    }
    events->VideoAdWatched(a_adInfo);
    // Registered cannot be null here, since Events has just returned a component from that same
    // hub. The play-time saver is optional: without it the event is still sent and only the
    // counters are skipped.
    if (Tarnwick::PlaytimeDataSaver* saver = Registered()->m_playtimeDataSaver.Get()) {
        saver->OnAdWatched(a_adInfo);
    }
}

void AnalyticsManager::OnAdError(const adnet::AdInfo* a_info, const adnet::AdError* a_error,
                                 Tarnwick::EAdType a_adType, const std::string& a_placement) {
    if (EventAnalyticsComp* events = Events()) {
        events->VideoAdError(a_info, a_error, a_adType, a_placement);
    }
}

void AnalyticsManager::OnBannerLoaded() {
    // The nullptr becomes null parameters, meaning an event without any.
    CustomEvent("banner_shown", nullptr, false);
}

// Call it once per hub: each call appends five more subscriptions, and a second set would report
// each ad event twice. The handlers are static, so what ties them to this hub's lifetime is the
// stored list that OnDestroy clears.
void AnalyticsManager::SubscribeToAdsManager() {
    using Tarnwick::AdsManager;
    m_adSubscriptions.push_back(AdsManager::e_onAdAvailable.Subscribe(&OnAdAvailable));
    m_adSubscriptions.push_back(AdsManager::e_onAdShown.Subscribe(&OnAdWatched));
    m_adSubscriptions.push_back(AdsManager::e_onAdDisplayError.Subscribe(&OnAdError));
    m_adSubscriptions.push_back(AdsManager::e_onAdStarted.Subscribe(&OnAdStarted));
    m_adSubscriptions.push_back(AdsManager::e_onBannerShown.Subscribe(&OnBannerLoaded));
}

// ---- lifecycle ---------------------------------------------------------------------------------

void AnalyticsManager::Awake() {
    AnalyticsManager* registered = Registered();
    // Only a different, live hub of the same runtime makes this one a duplicate. A hub left from
    // another runtime is simply replaced as the registered one.
    if (registered != nullptr && registered != this && &registered->GetRuntime() == &GetRuntime()) {
        m_duplicate = true;
        engine::Log::Error("Already have Analytics on scene!");
        GetRuntime().Destroy(&GetGameObject());
        return;
    }
    m_instance = engine::Ref<AnalyticsManager>(this);
    // Only a root object is marked to survive scene loads; a hub with a parent is left to its
    // parent's lifetime.
    if (GetGameObject().Parent() == nullptr) {
        GetRuntime().DontDestroyOnLoad(&GetGameObject());
    }
    m_eventAnalyticsComp = engine::Ref<EventAnalyticsComp>(GetComponent<EventAnalyticsComp>());
    m_playtimeDataSaver =
        engine::Ref<Tarnwick::PlaytimeDataSaver>(GetComponent<Tarnwick::PlaytimeDataSaver>());
}

void AnalyticsManager::Start() {
    // A subscribed duplicate would send each ad event a second time through the registered hub,
    // because the handlers look that one up.
    if (!m_duplicate && m_subscribeToAdsOnStart) {
        SubscribeToAdsManager();
    }
}

void AnalyticsManager::OnDestroy() {
    m_adSubscriptions.clear();
    // A duplicate being destroyed must not unregister the real hub, so the reference is cleared
    // only when it points here.
    if (m_instance == this) {
        m_instance.Reset();
    }
}

}  // namespace TarnwickAnalytics
