// AdNetworkSettings — everything about the ad network that a real one decides on its servers:
// the application key and ad units it knows, its creatives, and how it behaves (how long things
// take, how often they fail, what an impression pays).
//
// What it is for: every failure a real network has and the game reacts to is a setting, so each
// retry path can be played; the content file `assets/sdk/ad-network.json` holds the pleasant
// defaults (short ads, full fill, no failures). `--ad-network key=value,...` on the command line
// or `?ad-network=...` in the page address overrides single values (see SettingFields for the
// form): `initFailures=3,interstitial.loadFailures=2,rewarded.duration=15`.
//
// Keys: appKey, initDelay, initFailures (-1: every attempt), countryCode, currency,
// revenueJitter, nonPersonalisedRevenueFactor, revenueMissing; per format (rewarded.,
// interstitial., banner.) loadDelay, loadFailures (the first N loads; -1: every load),
// loadFailureRate, fillRate, revenue; for rewarded and interstitial also displayFailures (the
// first N shows; -1: every show); rewarded.duration, rewarded.rewardName,
// rewarded.rewardAmount, interstitial.closeDelay, banner.refreshSeconds. Only the content file
// lists the ad units and the creatives. Times are seconds of unscaled time; rates 0 to 1;
// revenue in `currency` per impression.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sdk/ads/AdTypes.h"
#include "sdk/common/SettingFields.h"

namespace adnet {

/// An ad unit as set up on the network's dashboard.
struct AdUnitSetup {
    std::string id;
    std::string name;
    AdFormat format = AdFormat::Rewarded;
};

/// One house-ad creative: a picture for full-screen ads, a strip for banners, and a headline.
struct Creative {
    std::string id;
    std::string network;      ///< the demand source named in the impression record
    std::string headline;     ///< shown under the picture and on the strip
    std::string image;        ///< asset name of the full-screen picture ("images/ads/harbour")
    std::string bannerImage;  ///< asset name of the banner picture
};

/// How loads and shows of one format behave.
struct FormatSettings {
    float loadDelay = 1.0f;
    int loadFailures = 0;
    float loadFailureRate = 0.0f;
    float fillRate = 1.0f;
    int displayFailures = 0;
    double revenue = 0.0;
};

struct AdNetworkSettings {
    static constexpr const char* kAssetName = "sdk/ad-network";

    std::string appKey;  ///< the key Initialize must be given; empty accepts any non-empty key
    float initDelay = 0.5f;
    int initFailures = 0;
    std::string countryCode = "DE";
    std::string currency = "USD";
    float revenueJitter = 0.2f;  ///< each impression pays revenue × (1 ± up to this)
    float nonPersonalisedRevenueFactor = 0.6f;  ///< what an impression without consent pays
    bool revenueMissing = false;                ///< impressions carry no revenue

    FormatSettings rewarded{1.0f, 0, 0.0f, 1.0f, 0, 0.012};
    FormatSettings interstitial{1.0f, 0, 0.0f, 1.0f, 0, 0.006};
    FormatSettings banner{0.5f, 0, 0.0f, 1.0f, 0, 0.0004};
    float rewardedDuration = 5.0f;  ///< the countdown a rewarded ad must run to pay
    std::string rewardName = "reward";
    int rewardAmount = 1;
    float interstitialCloseDelay = 2.0f;  ///< until the close control appears
    float bannerRefreshSeconds = 30.0f;   ///< a loaded banner loads a new creative; 0: never

    std::vector<AdUnitSetup> adUnits;
    std::vector<Creative> creatives;

    /// Lists every setting for the content file and the option string.
    void Bind(sdkcommon::SettingFields& fields);
    const FormatSettings& For(AdFormat format) const;
    /// The dashboard's unit with this id, or nullptr.
    const AdUnitSetup* FindUnit(std::string_view id) const;

    /// The content file `assetName`; throws engine::AssetError naming the file and the field.
    static AdNetworkSettings Load(std::string_view assetName = kAssetName);
    /// The settings in a file already parsed (the content validator reads files by path).
    static AdNetworkSettings Read(const engine::JsonReader& asset);
    /// Applies an option string, all or nothing; the error text, or empty on success.
    std::string ApplyOptions(std::string_view options) {
        return sdkcommon::ApplyOptionsTo(*this, options);
    }
};

}  // namespace adnet
