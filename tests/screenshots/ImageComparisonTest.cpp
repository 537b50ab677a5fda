// The screenshot comparer: tolerance, fraction and region.
#include <gtest/gtest.h>

#include "tests/screenshots/ImageComparison.h"

namespace screenshots {
namespace {

// Fills every byte, so alpha gets `value` too.
engine::Bitmap Solid(int w, int h, std::uint8_t value) {
    engine::Bitmap b(w, h);
    for (std::uint8_t& v : b.MutablePixels()) {
        v = value;
    }
    return b;
}

// Sets the colour channels only and leaves alpha as it was.
void Paint(engine::Bitmap& b, int x, int y, std::uint8_t value) {
    auto* p = const_cast<std::uint8_t*>(b.At(x, y));
    p[0] = p[1] = p[2] = value;
}

TEST(ImageComparisonTest, CountsPixelsBeyondTheToleranceInsideTheRegion) {
    const engine::Bitmap expected = Solid(10, 10, 100);
    engine::Bitmap actual = expected;
    Paint(actual, 1, 1, 110);  // within a tolerance of 12
    Paint(actual, 8, 8, 140);  // beyond it
    Paint(actual, 9, 0, 0);
    // The painted pixels are 10, 40 and 100 away from 100. Two exceed 12, the largest is 100, and
    // 2 of 100 pixels give 0.02.
    const ComparisonResult all = ImageComparison::Compare(actual, expected, 12);
    EXPECT_TRUE(all.sameSize);
    EXPECT_EQ(all.compared, 100u);
    EXPECT_EQ(all.differing, 2u);
    EXPECT_EQ(all.largest, 100);
    EXPECT_DOUBLE_EQ(all.DifferingFraction(), 0.02);

    // Columns and rows 5 to 9 hold the pixel at (8, 8) but not the one at (9, 0), hence one
    // difference in 25.
    const ComparisonResult corner = ImageComparison::Compare(actual, expected, 12, {5, 5, 5, 5});
    EXPECT_EQ(corner.compared, 25u);
    EXPECT_EQ(corner.differing, 1u);
    // 8 + 50 is cut to 10 both ways, leaving 2 by 2 pixels.
    const ComparisonResult clipped = ImageComparison::Compare(actual, expected, 12, {8, 8, 50, 50});
    EXPECT_EQ(clipped.compared, 4u);

    engine::Bitmap diff;
    ImageComparison::Compare(actual, expected, 12, {}, &diff);
    EXPECT_EQ(diff.At(8, 8)[0], 255);
    EXPECT_EQ(diff.At(8, 8)[1], 0);
    // An untouched 100 is divided by 3 and becomes 33.
    EXPECT_LT(diff.At(0, 0)[0], 100);  // the rest dimmed
}

TEST(ImageComparisonTest, PicturesOfAnotherSizeNeverMatch) {
    // Tolerance 255 accepts any channel difference, so only the size can fail this pair.
    EXPECT_FALSE(ImageComparison::Compare(Solid(4, 4, 0), Solid(4, 5, 0), 255).sameSize);
    EXPECT_FALSE(ImageComparison::Compare(engine::Bitmap(), engine::Bitmap(), 0).sameSize);
}

}  // namespace
}  // namespace screenshots
