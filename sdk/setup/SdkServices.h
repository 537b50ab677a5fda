// SdkServices — puts the event store and the four SDK stand-ins into a runtime, the way the
// app chooses backends: a store per platform (OpenDesktopEventStore, OpenWebEventStore, or a
// MemoryEventStore in tests), then InstallSdkServices.
//
//   auto settings = sdk::SdkSettings::LoadAssets();
//   settings.Apply(sdkOptions);
//   sdk::SdkServices sdks = sdk::InstallSdkServices(
//       runtime, sdk::OpenDesktopEventStore(dataDirFlag, settings.events), settings);
//   sdks.analytics->Activate(...);   // the game's own set-up from here on
//
// Each is a runtime service the game finds with GetService<…>(). Nothing is activated,
// initialised or started here: that is the game's to do, in its order.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "sdk/analytics/EventAnalytics.h"
#include "sdk/attribution/AttributionSdk.h"
#include "sdk/events/EventLog.h"
#include "sdk/revenue/RevenueAnalytics.h"
#include "sdk/setup/SdkSettings.h"
#include "sdk/social/SocialSdk.h"

namespace sdk {

struct SdkServices {
    events::EventLog* log = nullptr;
    analytics::EventAnalytics* analytics = nullptr;
    attribution::AttributionSdk* attribution = nullptr;
    revenue::RevenueAnalytics* revenue = nullptr;
    social::SocialSdk* social = nullptr;
};

SdkServices InstallSdkServices(engine::Runtime& runtime, std::unique_ptr<events::EventStore> store,
                               const SdkSettings& settings);

/// The desktop store: the settings' file (events.sqlite) in the data directory beside the save
/// (the same directory rules as the preferences: `--data-dir`, RUSHLINE_DATA_DIR, XDG, HOME).
/// Desktop builds only.
std::unique_ptr<events::EventStore> OpenDesktopEventStore(
    const std::optional<std::string>& dataDirFlag, const events::EventsSettings& settings);

/// The web store: the bounded log under the settings' local-storage key. Web builds only.
std::unique_ptr<events::EventStore> OpenWebEventStore(const events::EventsSettings& settings);

}  // namespace sdk
