// AdTypes — the plain records the ad network hands its caller: formats, errors, what an ad is,
// the reward, the start-up answer, the impression record and the banner's size and placement.
//
// All of them are values: a report's handler may keep a copy as long as it likes.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Canvas;
}

namespace adnet {

enum class AdFormat { Rewarded, Interstitial, Banner };

/// "rewarded", "interstitial" or "banner": the format's name in settings and records.
const char* AdFormatName(AdFormat format);

enum class AdErrorCode {
    InitFailed = 1,        ///< the ad server did not answer the start-up
    InvalidAppKey = 2,     ///< the application key is empty or unknown
    NotInitialized = 3,    ///< a load before the network has started
    InvalidAdUnit = 4,     ///< the ad unit id is not set up for this format
    NetworkError = 5,      ///< a load that failed on the way
    NoFill = 6,            ///< no advertiser bid for this request
    NotReady = 7,          ///< a show with no ad loaded
    AdAlreadyShowing = 8,  ///< a show while another full-screen ad is on screen
    RenderFailed = 9,      ///< the creative could not be shown
};

struct AdError {
    AdErrorCode code = AdErrorCode::NetworkError;
    std::string message;

    /// "code 6: no fill".
    std::string ToString() const;
};

/// What the network knows about one loaded ad.
struct AdInfo {
    std::string adUnitId;
    std::string adUnitName;
    AdFormat format = AdFormat::Rewarded;
    std::string networkName;  ///< the demand source that filled the request
    std::string creativeId;
    std::string placement;  ///< as given to Show; empty when none was

    std::string ToString() const;
};

struct Reward {
    std::string name;
    int amount = 0;
};

/// The start-up answer.
struct SdkConfiguration {
    std::string countryCode;   ///< two letters, upper case
    bool userConsent = false;  ///< the consent flag the network started with
};

/// One paid impression, delivered when an ad is displayed.
struct ImpressionData {
    std::string adUnitId;
    std::string adUnitName;
    std::string adFormat;  ///< AdFormatName of the format
    std::string placement;
    std::string adNetwork;
    std::string creativeId;
    std::string countryCode;
    std::optional<double> revenue;  ///< in `currency`; absent when the network reports none
    std::string currency;
    std::string precision;  ///< "estimated" (house ads are priced by the settings)
    bool personalised = false;

    /// The whole record as one JSON object.
    std::string AllData() const;
};

/// A banner's size in density-independent pixels (160 per inch).
struct BannerSize {
    float width = 320.0f;
    float height = 50.0f;
    bool adaptive = false;  ///< the width of the screen, with a height to match

    static BannerSize Standard() { return {}; }
};

enum class BannerPosition { TopCenter, BottomCenter };

struct BannerConfiguration {
    BannerSize size;
    BannerPosition position = BannerPosition::BottomCenter;
    bool displayOnLoad = true;
    /// Keep the strip inside the screen's safe area; otherwise it sits on the screen's edge.
    bool respectSafeArea = true;
};

/// The part of the screen the banner takes, for the game's layout to make room for.
struct BannerArea {
    /// A banner is loaded and meant to be seen (also while a full-screen ad covers it).
    bool occupied = false;
    BannerPosition position = BannerPosition::BottomCenter;
    engine::Rect screenRect;  ///< pixels, origin bottom-left; empty when not occupied

    float HeightPixels() const { return occupied ? screenRect.height : 0.0f; }
    /// The strip's height in the units of `canvas`.
    float HeightIn(const engine::Canvas& canvas) const;
    /// How far the strip reaches into `safeArea` (pixels) from its own edge of the screen: the
    /// room the game must leave free at that side of its safe layout.
    float ReachIntoSafeArea(const engine::Rect& safeArea) const;

    bool operator==(const BannerArea&) const = default;
};

}  // namespace adnet
