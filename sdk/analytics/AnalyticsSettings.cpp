/*
 * Fills the analytics settings from JSON: each read passes the member's default as the fallback
 * and, for numbers, the allowed range, such as 1 to 100000 for the buffer limit.
 */
#include "sdk/analytics/AnalyticsSettings.h"

#include "sdk/events/SettingsReading.h"

namespace sdk::analytics {

AnalyticsSettings AnalyticsSettings::FromJson(const engine::JsonReader& json) {
    AnalyticsSettings s;
    s.apiKey = json.String("apiKey", s.apiKey);
    s.activationSeconds =
        events::ReadSeconds(json, "activationSeconds", s.activationSeconds, 0.0, 60.0);
    s.maxBufferedEvents =
        events::ReadCount(json, "maxBufferedEvents", s.maxBufferedEvents, 1, 100000);
    s.autoSendSeconds =
        events::ReadSeconds(json, "autoSendSeconds", s.autoSendSeconds, 0.0, 86400.0);
    return s;
}

}  // namespace sdk::analytics
