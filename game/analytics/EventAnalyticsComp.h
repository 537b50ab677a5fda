// EventAnalyticsComp — the wrapper of the event-analytics service: the advertising events,
// the generic custom event, the rate-us answer and the A/B-test attribute.
//
// What it is for: `Activate` starts the service once, before the first scene, with the
// settings' key; the analytics hub then hands it its events. Every event goes out as its name
// and the compact JSON text of its parameters, in the order they were added; `flush` asks the
// service to send its buffer right after it. With `m_debugLogsOnDevice` every event is logged
// with its parameters.
//
// Failures never reach the game: without the service an event is dropped (one error line);
// the service's own refusals are its warnings.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/ads/AdInfo.h"
#include "game/analytics/EventParameters.h"

namespace adnet {
struct AdInfo;
struct AdError;
}  // namespace adnet
namespace engine {
class Runtime;
}

namespace TarnwickAnalytics {

class EventAnalyticsComp : public engine::Component {
public:
    bool m_debugLogsOnDevice = false;

    /// Activates the runtime's event-analytics service with the settings' key; false (logged)
    /// when there is no service or no settings.
    static bool Activate(engine::Runtime& runtime);

    void VideoAdAvailable(const Tarnwick::AdInfo& a_adInfo);
    void VideoAdStarted(const Tarnwick::AdInfo& a_adInfo);
    void VideoAdWatched(const Tarnwick::AdInfo& a_adInfo);
    /// "ad_display_error": the network ("unknown" without ad info or error), the error's
    /// message and code ("NULL" without an error) and the placement.
    void VideoAdError(const adnet::AdInfo* a_info, const adnet::AdError* a_error,
                      Tarnwick::EAdType a_adType, const std::string& a_placement);
    void RateUs(int a_rateResult);
    void ABTestInitAttributes(const std::string& a_value);
    void SendCustomEvent(const std::string& a_eventName, const EventParameters& a_parameters,
                         bool a_sendEventsBuffer);

    /// "ad_type", "placement", "connection" (bool) and "result".
    static EventParameters GetAdAttributes(const Tarnwick::AdInfo& a_adInfo);

private:
    void LogOnDevice(const std::string& name, const EventParameters& parameters) const;
    bool m_warnedNoService = false;
};

}  // namespace TarnwickAnalytics
