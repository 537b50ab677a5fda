// SdkSettings — every SDK stand-in's settings, from the content files in assets/sdk/
// (events.json, analytics.json, attribution.json, revenue.json, social.json) and then the
// command line or page address (SdkOptions).
//
// A missing or malformed file is logged as an error naming the file and the field, and that
// SDK runs with its defaults (an SDK whose key is then missing stays off); the game goes on.
#pragma once

#include "sdk/analytics/AnalyticsSettings.h"
#include "sdk/attribution/AttributionSettings.h"
#include "sdk/attribution/InstallAttribution.h"
#include "sdk/events/EventsSettings.h"
#include "sdk/revenue/RevenueSettings.h"
#include "sdk/setup/SdkOptions.h"
#include "sdk/social/SocialSettings.h"

namespace sdk {

struct SdkSettings {
    events::EventsSettings events;
    analytics::AnalyticsSettings analytics;
    attribution::AttributionSettings attribution;
    attribution::InstallAttribution install;  ///< organic unless an option names a campaign
    revenue::RevenueSettings revenue;
    social::SocialSettings social;

    /// Reads the five files from the asset folder (engine::Assets).
    static SdkSettings LoadAssets();
    /// Applies what the command line or page address asked for.
    void Apply(const SdkOptions& options);
};

}  // namespace sdk
