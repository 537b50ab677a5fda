/*
 * Turns the ad records into text for logs and JSON, and converts a banner's pixel rectangle into
 * the measures a layout needs.
 */
#include "sdk/ads/AdTypes.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/ui/Canvas.h"

namespace adnet {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Banner:
            return "banner";
    }
    return "unknown";
}

std::string AdError::ToString() const {
    return "code " + std::to_string(static_cast<int>(code)) + ": " + message;
}

std::string AdInfo::ToString() const {
    nlohmann::json j = {{"adUnitId", adUnitId},           {"adUnitName", adUnitName},
                        {"format", AdFormatName(format)}, {"network", networkName},
                        {"creative", creativeId},         {"placement", placement}};
    return j.dump();
}

std::string ImpressionData::AllData() const {
    nlohmann::json j = {{"adUnitId", adUnitId},   {"adUnitName", adUnitName},
                        {"adFormat", adFormat},   {"placement", placement},
                        {"adNetwork", adNetwork}, {"creativeId", creativeId},
                        {"country", countryCode}, {"currency", currency},
                        {"precision", precision}, {"personalised", personalised}};
    // The key is present even without a revenue, as null, so a reader can tell an unreported
    // revenue from one of 0.
    j["revenue"] = revenue ? nlohmann::json(*revenue) : nlohmann::json(nullptr);
    return j.dump();
}

// Divides pixels by the canvas scale: 150 pixels at scale 1.5 are 100 units. A scale of zero or
// less gives 0 instead of a division by zero.
float BannerArea::HeightIn(const engine::Canvas& canvas) const {
    const float scale = canvas.ScaleFactor();
    return scale > 0.0f ? HeightPixels() / scale : 0.0f;
}

// Measures from the strip's inner edge. A bottom strip from 0 to 150 with a safe area starting at
// 60 reaches 90 into it; one ending at 50 gives -10, clamped to 0.
float BannerArea::ReachIntoSafeArea(const engine::Rect& safeArea) const {
    if (!occupied) {
        return 0.0f;
    }
    const float reach = position == BannerPosition::TopCenter ? safeArea.YMax() - screenRect.YMin()
                                                              : screenRect.YMax() - safeArea.YMin();
    return std::clamp(reach, 0.0f, safeArea.height);
}

}  // namespace adnet
