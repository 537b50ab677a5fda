// AnalyticsSettings — the event-analytics stand-in's settings (assets/sdk/analytics.json).
//
//   {"apiKey": "…", "activationSeconds": 0.2, "maxBufferedEvents": 200, "autoSendSeconds": 60}
//
// `apiKey` is the key the game activates the SDK with (its settings asset passes it on); the
// others are how the stand-in behaves. Every member is optional and has the default shown
// (the key's default is empty, and an empty key cannot activate).
#pragma once

#include <string>

#include "engine/assets/JsonReader.h"

namespace sdk::analytics {

struct AnalyticsSettings {
    std::string apiKey;
    double activationSeconds = 0.2;  ///< unscaled seconds until activation reports
    int maxBufferedEvents = 200;     ///< a buffer this full is sent without being asked
    double autoSendSeconds = 60.0;  ///< buffered events are sent at the latest after this; 0: never

    static AnalyticsSettings FromJson(const engine::JsonReader& json);
};

}  // namespace sdk::analytics
