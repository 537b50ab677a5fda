// AnalyticsManager — the analytics hub: it turns the ad manager's events into analytics events,
// offers one generic `CustomEvent` to the rest of the advertising side, and starts the
// attribution component once the consent flow has reported.
//
// What it is for: a component on its own object (kept across scene loads) with the
// EventAnalyticsComp, the PlaytimeDataSaver and the AttributionComp beside it. At start it
// subscribes to the ad manager's events:
//   e_onAdAvailable → "video_ads_available"     e_onAdStarted → "video_ads_started"
//   e_onAdShown     → "video_ads_watch" and the play-time counters ("rewarded_N", "inter_N")
//   e_onAdDisplayError → "ad_display_error"     e_onBannerShown → "banner_shown"
// The ad manager calls `Init` after the consent result (when `m_useAutoInit`).
//
// Failures: without a hub or its event-analytics component an event is dropped with an error
// line; nothing here throws or stops the game.
//
// Frame phase: Awake, Start; events are raised synchronously from the ad manager's reports.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ads/AdInfo.h"
#include "game/analytics/EventParameters.h"

namespace adnet {
struct AdInfo;
struct AdError;
}  // namespace adnet
namespace engine {
class Runtime;
}
namespace Tarnwick {
class PlaytimeDataSaver;
}

namespace TarnwickAnalytics {

class AttributionComp;
class EventAnalyticsComp;

class AnalyticsManager : public engine::Component {
public:
    AnalyticsManager() = default;
    /// One per object, never copied from a template.
    AnalyticsManager(const AnalyticsManager&) = delete;

    // ---- set in the scene ---------------------------------------------------------------------
    bool m_useAutoInit = true;
    bool m_subscribeToAdsOnStart = true;

    // ---- the single instance -------------------------------------------------------------------
    static bool Exist();
    /// The registered hub; when there is none (an error), a bare one on a new object.
    static AnalyticsManager* Instance(engine::Runtime& runtime);
    static AnalyticsManager* Registered();
    static void Destroy(bool immediate);

    /// Starts the attribution component; a second call only logs an error.
    void Init();
    bool Initialized() const { return m_initialized; }

    // ---- events ---------------------------------------------------------------------------------
    /// The generic event; null parameters send "{}". `a_sendEventsBuffer` flushes after it.
    static void CustomEvent(const std::string& a_eventName, const EventParameters& a_parameters,
                            bool a_sendEventsBuffer);
    static void RateUs(int a_rateResult);
    static void ABTestInitAttributes(const std::string& a_value);

    // ---- the ad manager's events ---------------------------------------------------------------
    static void OnAdAvailable(const Tarnwick::AdInfo& a_adInfo);
    static void OnAdStarted(const Tarnwick::AdInfo& a_adInfo);
    static void OnAdWatched(const Tarnwick::AdInfo& a_adInfo);
    static void OnAdError(const adnet::AdInfo* a_info, const adnet::AdError* a_error,
                          Tarnwick::EAdType a_adType, const std::string& a_placement);
    static void OnBannerLoaded();
    void SubscribeToAdsManager();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// The hub's event-analytics component, or nullptr (logged).
    static EventAnalyticsComp* Events();

    static inline engine::Ref<AnalyticsManager> m_instance;
    engine::Ref<EventAnalyticsComp> m_eventAnalyticsComp;
    engine::Ref<Tarnwick::PlaytimeDataSaver> m_playtimeDataSaver;
    engine::Ref<AttributionComp> m_attributionComp;
    bool m_initialized = false;
    bool m_duplicate = false;
    std::vector<engine::Subscription> m_adSubscriptions;
};

}  // namespace TarnwickAnalytics
