/*
 * Gathers the settings in two layers: LoadAssets reads the content files over the built-in
 * defaults, and Apply then lays the chosen options on top. LoadAssets returns a fresh object, so
 * Apply has to come after it.
 */
#include "sdk/setup/SdkSettings.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace sdk {
namespace {

// Reads one settings file into `target`; on a problem logs it and leaves the defaults.
template <class Settings>
void Load(const char* name, Settings& target) {
    try {
        // FromJson finishes a whole object before the assignment, so an AssetError part-way
        // through leaves the target at its defaults, not half read.
        target = Settings::FromJson(engine::Assets::ReadJson(name));
    } catch (const engine::AssetError& error) {
        engine::Log::Error(std::string("SDK settings: ") + error.what() + "; using the defaults");
    }
}

}  // namespace

SdkSettings SdkSettings::LoadAssets() {
    SdkSettings s;
    Load("sdk/events", s.events);
    Load("sdk/analytics", s.analytics);
    Load("sdk/attribution", s.attribution);
    Load("sdk/revenue", s.revenue);
    Load("sdk/social", s.social);
    return s;
}

void SdkSettings::Apply(const SdkOptions& options) {
    // The file wins when both forms are set; with neither, install stays as it was.
    if (!options.installAttributionFile.empty()) {
        install = attribution::InstallAttribution::FromFile(options.installAttributionFile);
    } else if (!options.installAttributionText.empty()) {
        install = attribution::InstallAttribution::FromText(options.installAttributionText,
                                                            "the install-attribution parameter");
    }
    if (options.collectorAddress) {
        events.collector.address = *options.collectorAddress;
    }
    if (options.revenueDependency) {
        revenue.dependencyStatus = *options.revenueDependency;
    }
    if (options.conversionDataError) {
        attribution.conversionDataError = *options.conversionDataError;
    }
}

}  // namespace sdk
