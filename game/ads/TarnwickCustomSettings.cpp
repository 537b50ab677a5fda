/*
 * Reads the advertising settings from JSON, checks them field by field and keeps one copy per
 * runtime. For is the usual way in: on first use it goes through Load and Read and stores the
 * outcome, good or bad, as a service; later calls only look there. Install fills the same service
 * directly, without the checks in Read.
 */
#include "game/ads/TarnwickCustomSettings.h"

#include <optional>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/ExternalUrl.h"

namespace Tarnwick {
namespace {

/// The runtime's copy; `settings` stays empty when the file could not be used.
struct LoadedSettings {
    std::optional<TarnwickCustomSettings> settings;
};

// For text that must be present and filled in; the failure is reported on the key itself, so the
// message can name the field.
std::string NonEmpty(const engine::JsonReader& asset, std::string_view key) {
    std::string value = asset.String(key);
    if (value.empty()) {
        asset[key].Fail("must not be empty");
    }
    return value;
}

float PositiveSeconds(const engine::JsonReader& asset, std::string_view key) {
    const float value = asset.Float(key);
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(value > 0.0f)) {
        asset[key].Fail("must be a number of seconds above 0");
    }
    return value;
}

ICDData ReadPolicy(const engine::JsonReader& policy) {
    ICDData record;
    record.cooldownGeneral = policy.Int("cooldownGeneral");
    record.cooldownSession = policy.Int("cooldownSession");
    record.cooldownBetween = policy.Int("cooldownBetween");
    record.tutorialRequired = policy.Bool("tutorialRequired");
    return record;
}

}  // namespace

TarnwickCustomSettings TarnwickCustomSettings::Read(const engine::JsonReader& asset) {
    TarnwickCustomSettings s;
    s.bUseBanners = asset.Bool("bUseBanners");
    s.BannerID = NonEmpty(asset, "BannerID");
    s.InterstitialID = NonEmpty(asset, "InterstitialID");
    s.RewardedID = NonEmpty(asset, "RewardedID");
    s.mediationAppKey = NonEmpty(asset, "mediationAppKey");
    s.eventAnalyticsKey = NonEmpty(asset, "eventAnalyticsKey");
    s.useTopBannerPosition = asset.Bool("useTopBannerPosition");
    s.displayBannersOnLoad = asset.Bool("displayBannersOnLoad");
    s.ATTRIBUTION_SDK_KEY = NonEmpty(asset, "ATTRIBUTION_SDK_KEY");
    s.AF_ENCRKEY = NonEmpty(asset, "AF_ENCRKEY");
    s.mediationInitEventName = NonEmpty(asset, "mediationInitEventName");
    s.mediationNetworkId = NonEmpty(asset, "mediationNetworkId");
    s.adPlatformName = NonEmpty(asset, "adPlatformName");
    s.connectivityProbeUrl = NonEmpty(asset, "connectivityProbeUrl");
    const std::string scheme = engine::ExternalUrl::SchemeOf(s.connectivityProbeUrl);
    // The scheme is compared in lower case and must match exactly; any other scheme, or none, is
    // refused.
    if (scheme != "https" && scheme != "http") {
        asset["connectivityProbeUrl"].Fail("must be an http or https address");
    }
    s.termsPrivacyLink = asset.String("termsPrivacyLink");
    std::string reason;
    // Unlike the other texts this one may be empty, and then the address check is skipped. A
    // filled one must pass, and the check supplies the reason for the message.
    if (!s.termsPrivacyLink.empty() &&
        !engine::ExternalUrl::IsOpenableOrOwnPage(s.termsPrivacyLink, &reason)) {
        asset["termsPrivacyLink"].Fail(reason);
    }
    s.revenueWaitSeconds = PositiveSeconds(asset, "revenueWaitSeconds");
    s.consentWaitSeconds = PositiveSeconds(asset, "consentWaitSeconds");
    s.interstitialPolicy = ReadPolicy(asset["interstitialPolicy"]);
    return s;
}

TarnwickCustomSettings TarnwickCustomSettings::Load(std::string_view assetName) {
    return Read(engine::Assets::ReadJson(assetName));
}

const TarnwickCustomSettings* TarnwickCustomSettings::For(engine::Runtime& runtime) {
    LoadedSettings* loaded = runtime.GetService<LoadedSettings>();
    if (loaded == nullptr) {
        // The service is created before the load is tried. After a failure it stays behind empty,
        // so later calls answer nullptr without reading the file or logging again.
        loaded = &runtime.EmplaceService<LoadedSettings>();
        try {
            loaded->settings = Load();
        } catch (const engine::AssetError& e) {
            engine::Log::Error(std::string("[Tarnwick] ") + e.what() +
                               "; advertising and analytics stay off");
        }
    }
    // Points into the service's own copy, so callers must not keep it longer than the runtime's
    // service.
    return loaded->settings ? &*loaded->settings : nullptr;
}

const TarnwickCustomSettings& TarnwickCustomSettings::Install(engine::Runtime& runtime,
                                                              TarnwickCustomSettings settings) {
    LoadedSettings& loaded = runtime.EmplaceService<LoadedSettings>();
    loaded.settings = std::move(settings);
    return *loaded.settings;
}

}  // namespace Tarnwick
