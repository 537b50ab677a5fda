// AnalyticsConfig — how the game activates the event-analytics SDK.
#pragma once

#include <string>

namespace sdk::analytics {

struct AnalyticsConfig {
    std::string apiKey;                    ///< 8 to 64 letters, digits and '-'
    bool crashReporting = true;            ///< kept; the stand-in reports no crashes
    int sessionTimeoutSeconds = 10;        ///< kept; the stand-in has no sessions
    bool locationTracking = false;         ///< kept; the stand-in never reads a location
    bool logs = false;                     ///< log each reported event's name (information tier)
    bool firstActivationAsUpdate = false;  ///< kept; the stand-in has no install records
    bool dataSending = true;  ///< false: events stay in the local store, never collected
};

}  // namespace sdk::analytics
