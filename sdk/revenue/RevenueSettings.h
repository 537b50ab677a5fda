// RevenueSettings — the revenue-analytics stand-in's settings (assets/sdk/revenue.json).
//
//   {"dependencyStatus": "available", "dependencyCheckSeconds": 0.5}
//
// `dependencyStatus` is what the dependency check answers: "available", or one of the failures
// "missing", "update_required", "disabled", "invalid", "other" (the game then waits for ever, as
// it would on such a phone). Every member is optional.
#pragma once

#include "engine/assets/JsonReader.h"
#include "sdk/revenue/DependencyStatus.h"

namespace sdk::revenue {

struct RevenueSettings {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double dependencyCheckSeconds = 0.5;  ///< unscaled seconds until the check answers

    static RevenueSettings FromJson(const engine::JsonReader& json);
};

}  // namespace sdk::revenue
