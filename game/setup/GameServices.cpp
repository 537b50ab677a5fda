/*
 * Builds each outside service from settings that pass through two layers, the content file first
 * and the option string second, so the options win. The ad and consent settings share one
 * template, which turns an unreadable file into a logged error and default values. The SDK
 * settings are loaded and overridden separately, then used both to open the event store and to
 * install the SDKs, whose record goes back to the caller.
 */
#include "game/setup/GameServices.h"

#include <string>

#include "engine/assets/AssetError.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "game/analytics/EventAnalyticsComp.h"
#include "game/setup/BannerRoom.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/consent/ConsentService.h"
#include "sdk/events/EventStore.h"

namespace game {
namespace {

// The content file, then the option string; a file that cannot be read leaves the defaults.
template <class Settings>
Settings LoadSettings(const std::string& options, const char* what) {
    Settings settings;
    try {
        settings = Settings::Load();
    } catch (const engine::AssetError& error) {
        engine::Log::Error(std::string(error.what()) + "; the " + what + " runs with its defaults");
    }
    // Runs after a failed read too, so the options then land on the defaults.
    if (std::string error = settings.ApplyOptions(options); !error.empty()) {
        engine::Log::Error(std::string("the ") + what + "'s options are ignored: " + error);
    }
    return settings;
}

}  // namespace

sdk::SdkServices GameServices::Install(engine::Runtime& runtime, const StoreFactory& openStore,
                                       const GameServicesOptions& options) {
    if (options.withAds) {
        auto& network = runtime.EmplaceService<adnet::AdNetwork>(
            runtime, LoadSettings<adnet::AdNetworkSettings>(options.sdk.adNetwork, "ad network"));
        // The room is built on the network, so it follows it and is left out together with it.
        runtime.EmplaceService<BannerRoom>(runtime, network);
    }
    runtime.EmplaceService<consentsvc::ConsentService>(
        runtime, LoadSettings<consentsvc::ConsentSettings>(options.sdk.consent, "consent service"));
    sdk::SdkSettings settings = sdk::SdkSettings::LoadAssets();
    settings.Apply(options.sdk);
    sdk::SdkServices services =
        sdk::InstallSdkServices(runtime, openStore(settings.events), settings);
    Tarnwick::TarnwickCustomSettings::For(runtime);  // read once, reported once when broken
    TarnwickAnalytics::EventAnalyticsComp::Activate(runtime);
    return services;
}

}  // namespace game
