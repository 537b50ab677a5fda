/*
 * Measures how far apart two bitmaps are and sums the result up as text. Compare settles the size
 * question first, then clips the region, then walks it once, updating the counts and the optional
 * diff picture together. Summary reads those counts, so it means something only on a result that
 * Compare has filled.
 */
#include "tests/screenshots/ImageComparison.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace screenshots {

std::string ComparisonResult::Summary() const {
    if (!sameSize) {
        return "the pictures differ in size";
    }
    char text[160];
    std::snprintf(text, sizeof(text), "%zu of %zu pixels differ (%.3f%%), largest difference %d",
                  differing, compared, 100.0 * DifferingFraction(), largest);
    return text;
}

ComparisonResult ImageComparison::Compare(const engine::Bitmap& actual,
                                          const engine::Bitmap& expected, int tolerance,
                                          PixelRegion region, engine::Bitmap* diff) {
    ComparisonResult r;
    // Two empty bitmaps have equal sizes, so they need the extra test to be refused.
    r.sameSize = actual.Width() == expected.Width() && actual.Height() == expected.Height() &&
                 !actual.Empty();
    if (!r.sameSize) {
        return r;
    }
    const int x0 = std::clamp(region.x, 0, actual.Width());
    const int y0 = std::clamp(region.y, 0, actual.Height());
    // A negative width reaches the right edge; a width that is too large is cut there, so At is
    // never asked for a pixel outside.
    const int x1 =
        region.width < 0 ? actual.Width() : std::clamp(x0 + region.width, x0, actual.Width());
    const int y1 =
        region.height < 0 ? actual.Height() : std::clamp(y0 + region.height, y0, actual.Height());
    if (diff != nullptr) {
        *diff = actual;
        for (std::uint8_t& v : diff->MutablePixels()) {
            v = static_cast<std::uint8_t>(v / 3);
        }
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* a = actual.At(x, y);
            const std::uint8_t* e = expected.At(x, y);
            // The worst of the three colour channels decides, and alpha is ignored. The limit
            // itself still passes: with tolerance 12, a difference of 12 matches and 13 does not.
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(int{a[c]} - int{e[c]}));
            }
            ++r.compared;
            r.largest = std::max(r.largest, worst);
            if (worst > tolerance) {
                ++r.differing;
                if (diff != nullptr) {
                    auto* d = const_cast<std::uint8_t*>(diff->At(x, y));
                    d[0] = 255;
                    d[1] = 0;
                    d[2] = 0;
                    d[3] = 255;
                }
            }
        }
    }
    return r;
}

}  // namespace screenshots
