// ImageComparison — how far two screenshots are apart, pixel by pixel.
//
// Two pictures of the same size are compared inside a region (all of it by default): a pixel
// differs when any of its red, green or blue values is more than `tolerance` apart. Used by the
// screenshot tests, which accept a small fraction of differing pixels (anti-aliased edges may
// move by a step between builds) and check that a tap changed a region.
#pragma once

#include <cstddef>
#include <string>

#include "engine/render/Bitmap.h"

namespace screenshots {

struct PixelRegion {
    int x = 0;        ///< pixels from the left
    int y = 0;        ///< pixels from the top
    int width = -1;   ///< -1: to the right edge
    int height = -1;  ///< -1: to the bottom edge
};

struct ComparisonResult {
    bool sameSize = false;
    std::size_t compared = 0;   ///< pixels inside the region
    std::size_t differing = 0;  ///< pixels beyond the tolerance
    int largest = 0;            ///< largest channel difference seen, 0..255

    double DifferingFraction() const {
        return compared == 0 ? 0.0 : static_cast<double>(differing) / static_cast<double>(compared);
    }
    std::string Summary() const;
};

class ImageComparison {
public:
    /// Compares `actual` with `expected`; with `diff`, paints the differing pixels red over a
    /// dimmed copy of `actual`.
    static ComparisonResult Compare(const engine::Bitmap& actual, const engine::Bitmap& expected,
                                    int tolerance, PixelRegion region = {},
                                    engine::Bitmap* diff = nullptr);
};

}  // namespace screenshots
