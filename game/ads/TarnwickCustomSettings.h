// TarnwickCustomSettings — the advertising and analytics side's settings: ad unit ids, the keys
// of the outside services, the banner's options, the addresses it uses and the waits it allows.
//
// Content file `assets/tuning/TarnwickCustomSettings.json`; every member is required:
//
//   { "bUseBanners": true, "BannerID": "…", "InterstitialID": "…", "RewardedID": "…",
//     "mediationAppKey": "…", "eventAnalyticsKey": "…", "ATTRIBUTION_SDK_KEY": "…22 chars…",
//     "AF_ENCRKEY": "…", "useTopBannerPosition": false, "displayBannersOnLoad": true,
//     "mediationInitEventName": "…", "mediationNetworkId": "…", "adPlatformName": "…",
//     "connectivityProbeUrl": "https://…", "termsPrivacyLink": "privacy.html",
//     "revenueWaitSeconds": 10, "consentWaitSeconds": 15,
//     "interstitialPolicy": { "cooldownGeneral": 60, "cooldownSession": 30,
//                             "cooldownBetween": 45, "tutorialRequired": false } }
//
// `AF_ENCRKEY` scrambles every stored record of this side (StoredRecord); changing it makes the
// records saved with the old key unreadable (they are then started afresh). The two waits bound
// how long the consent flow waits for the revenue-analytics service and for an answer of the
// consent service before it goes on without them. `interstitialPolicy` is the policy the ad
// manager's scene object starts with (AdsManager::m_icd).
//
// `For(runtime)` loads the file once per runtime and keeps it there as a service; a test
// installs its own with `Install`. A missing or malformed file is an error naming the file and
// the field: it is logged once and `For` answers nullptr, so advertising stays off and the game
// still starts.
#pragma once

#include <string>
#include <string_view>

#include "game/ads/ICDData.h"

namespace engine {
class JsonReader;
class Runtime;
}  // namespace engine

namespace Tarnwick {

struct TarnwickCustomSettings {
    static constexpr const char* kAssetName = "tuning/TarnwickCustomSettings";

    bool bUseBanners = true;
    std::string BannerID;
    std::string InterstitialID;
    std::string RewardedID;
    std::string mediationAppKey;
    std::string eventAnalyticsKey;
    bool useTopBannerPosition = false;
    bool displayBannersOnLoad = true;
    /// The attribution SDK's developer key (22 letters and digits).
    std::string ATTRIBUTION_SDK_KEY;
    /// The scrambler key of the stored records.
    std::string AF_ENCRKEY;
    /// The analytics event of the mediation SDK's start-up ("…Init").
    std::string mediationInitEventName;
    /// How the attribution SDK names the ad mediation vendor in revenue reports.
    std::string mediationNetworkId;
    /// The mediation platform's name in "ad_impression" ("ad_platform").
    std::string adPlatformName;
    /// An always-reachable https page the connectivity probe sends HEAD requests to.
    std::string connectivityProbeUrl;
    /// The privacy policy the terms panel opens (an address or one of the game's own pages).
    std::string termsPrivacyLink;
    float revenueWaitSeconds = 10.0f;  ///< unscaled seconds
    float consentWaitSeconds = 15.0f;  ///< unscaled seconds
    ICDData interstitialPolicy;

    /// The runtime's settings, loaded on first use; nullptr when the file cannot be used.
    static const TarnwickCustomSettings* For(engine::Runtime& runtime);
    /// Makes `settings` the runtime's (tests, tools).
    static const TarnwickCustomSettings& Install(engine::Runtime& runtime,
                                                 TarnwickCustomSettings settings);
    /// The content file `assetName`; throws engine::AssetError naming the file and the field.
    static TarnwickCustomSettings Load(std::string_view assetName = kAssetName);
    /// The settings in a file already parsed (a validator reads files by path).
    static TarnwickCustomSettings Read(const engine::JsonReader& asset);
};

}  // namespace Tarnwick
