#include "sdk/revenue/RevenueSettings.h"

namespace sdk::revenue {

RevenueSettings RevenueSettings::FromJson(const engine::JsonReader& json) {
    RevenueSettings s;
    if (json.Has("dependencyStatus")) {
        const auto status = DependencyStatusNamed(json.String("dependencyStatus"));
        if (!status) {
            json["dependencyStatus"].Fail(
                "must be available, missing, update_required, disabled, invalid or other");
        }
        s.dependencyStatus = *status;
    }
    s.dependencyCheckSeconds = json.Double("dependencyCheckSeconds", s.dependencyCheckSeconds);
    if (!(s.dependencyCheckSeconds >= 0.0 && s.dependencyCheckSeconds <= 600.0)) {
        json["dependencyCheckSeconds"].Fail("must be seconds from 0 to 600");
    }
    return s;
}

}  // namespace sdk::revenue
