// OverlayPalette — the colours the services' own screens share, so the house ads and the
// consent forms look like one family.
#pragma once

#include "engine/core/Math.h"

namespace sdkcommon {

struct OverlayPalette {
    static constexpr engine::Color kInk{0.09f, 0.10f, 0.14f, 1.0f};  ///< text on light
    static constexpr engine::Color kLight{0.95f, 0.96f, 0.98f,
                                          1.0f};  ///< text on dark, light fills
    static constexpr engine::Color kMuted{0.70f, 0.74f, 0.80f, 1.0f};  ///< secondary text on dark
    static constexpr engine::Color kBadge{0.98f, 0.80f, 0.18f, 1.0f};  ///< the "Ad" badge
    static constexpr engine::Color kNight{0.05f, 0.07f, 0.11f, 1.0f};  ///< full-screen backdrops
    static constexpr engine::Color kStrip{0.10f, 0.15f, 0.24f, 1.0f};  ///< the banner strip
    static constexpr engine::Color kPrimary{0.16f, 0.45f, 0.90f, 1.0f};
    static constexpr engine::Color kSecondary{0.88f, 0.90f, 0.93f, 1.0f};
};

}  // namespace sdkcommon
