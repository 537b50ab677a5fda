/*
 * Builds the revenue settings from JSON, keeping the default of an absent member and refusing a
 * status name that is not known.
 */
#include "sdk/revenue/RevenueSettings.h"

#include "sdk/events/SettingsReading.h"

namespace sdk::revenue {

RevenueSettings RevenueSettings::FromJson(const engine::JsonReader& json) {
    RevenueSettings s;
    if (json.Has("dependencyStatus")) {
        const auto status = DependencyStatusNamed(json.String("dependencyStatus"));
        if (!status) {
            // Fail must not return, because the empty optional would be dereferenced just below.
            json["dependencyStatus"].Fail(
                "must be available, missing, update_required, disabled, invalid or other");
        }
        s.dependencyStatus = *status;
    }
    s.dependencyCheckSeconds =
        events::ReadSeconds(json, "dependencyCheckSeconds", s.dependencyCheckSeconds, 0.0, 600.0);
    return s;
}

}  // namespace sdk::revenue
