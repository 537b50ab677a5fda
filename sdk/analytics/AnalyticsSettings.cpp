#include "sdk/analytics/AnalyticsSettings.h"

namespace sdk::analytics {

AnalyticsSettings AnalyticsSettings::FromJson(const engine::JsonReader& json) {
    AnalyticsSettings s;
    s.apiKey = json.String("apiKey", s.apiKey);
    s.activationSeconds = json.Double("activationSeconds", s.activationSeconds);
    if (!(s.activationSeconds >= 0.0 && s.activationSeconds <= 60.0)) {
        json["activationSeconds"].Fail("must be seconds from 0 to 60");
    }
    s.maxBufferedEvents = json.Int("maxBufferedEvents", s.maxBufferedEvents);
    if (s.maxBufferedEvents < 1 || s.maxBufferedEvents > 100000) {
        json["maxBufferedEvents"].Fail("must be from 1 to 100000");
    }
    s.autoSendSeconds = json.Double("autoSendSeconds", s.autoSendSeconds);
    if (!(s.autoSendSeconds >= 0.0 && s.autoSendSeconds <= 86400.0)) {
        json["autoSendSeconds"].Fail("must be seconds from 0 (never) to 86400");
    }
    return s;
}

}  // namespace sdk::analytics
