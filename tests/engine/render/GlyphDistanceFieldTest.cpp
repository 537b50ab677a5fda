// The glyph distance field against stb_truetype's own, byte for byte, for every glyph the
// engine bakes, at the engine's settings and at others that move the saturation distance.
#include "engine/render/GlyphDistanceField.h"

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/FileBytes.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

// Holds GlyphDistanceField::Make to the exact output of stbtt_GetGlyphSDF, which serves as the
// reference. The fixture loads the default font before each test; the main test then goes through
// every row of settings and every default codepoint the font has, comparing size, offsets and
// pixels. A second test covers the cases where no field is made.
struct Settings {
    const char* what;
    float pixels;  ///< em size
    int padding;
    std::uint8_t onEdge;
    float distanceScale;
};

// The scale is how much a byte changes per pixel of distance from the outline, which itself has
// the onEdge value. In the first row 128 / 6 is about 21.3 per pixel, so the value falls from 128
// to 0 across the 6 pixels of padding; a negative scale makes the inside darker than the outline.
const Settings kSettings[] = {
    {"the engine's bake", 48.0f, 6, 128, 128.0f / 6.0f},
    {"outline high, a wide outside", 16.0f, 3, 180, 36.0f},
    {"inside dark", 40.0f, 8, 128, -16.0f},
    {"saturating within a pixel", 24.0f, 1, 0, 255.0f},
    {"no saturation at all", 12.0f, 2, 128, 0.0f},
};

class GlyphDistanceFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(FileBytes::Read(Font::DefaultFile(), ttf_, &error)) << error;
        ASSERT_NE(stbtt_InitFont(&info_, ttf_.data(), 0), 0);
    }

    // info_ keeps a pointer into these bytes, so they must outlive it and must not be resized
    // after SetUp.
    std::vector<std::uint8_t> ttf_;
    stbtt_fontinfo info_{};
};

TEST_F(GlyphDistanceFieldTest, MakesTheLibrarysFieldForEveryBakedGlyph) {
    for (const Settings& s : kSettings) {
        SCOPED_TRACE(s.what);
        const float scale = stbtt_ScaleForMappingEmToPixels(&info_, s.pixels);
        int compared = 0;
        for (std::uint32_t cp : Font::DefaultCodepoints()) {
            const int glyph = stbtt_FindGlyphIndex(&info_, static_cast<int>(cp));
            // Index 0 means that the font has no glyph for this codepoint.
            if (glyph == 0) {
                continue;
            }
            SCOPED_TRACE(cp);
            int w = 0, h = 0, xoff = 0, yoff = 0;
            unsigned char* expected = stbtt_GetGlyphSDF(&info_, scale, glyph, s.padding, s.onEdge,
                                                        s.distanceScale, &w, &h, &xoff, &yoff);
            GlyphFieldBitmap field;
            const bool made = GlyphDistanceField::Make(info_, glyph, scale, s.padding, s.onEdge,
                                                       s.distanceScale, field);
            // Both must agree on whether there is a field at all before anything is compared.
            ASSERT_EQ(made, expected != nullptr);
            if (expected == nullptr) {
                continue;  // a blank, such as the space
            }
            EXPECT_EQ(field.width, w);
            EXPECT_EQ(field.height, h);
            EXPECT_EQ(field.xoff, xoff);
            EXPECT_EQ(field.yoff, yoff);
            // Copied so that the library's buffer can be freed before the next assertion, which
            // may leave the test early.
            const std::vector<std::uint8_t> library(expected, expected + w * h);
            stbtt_FreeSDF(expected, nullptr);
            ASSERT_EQ(field.pixels.size(), library.size());
            // Counting the differences gives one failure per glyph rather than one per byte.
            int differing = 0;
            for (std::size_t i = 0; i < library.size(); ++i) {
                differing += field.pixels[i] != library[i] ? 1 : 0;
            }
            ASSERT_EQ(differing, 0) << "of " << library.size() << " bytes";
            ++compared;
        }
        // Keeps the test from passing because nearly all glyphs were skipped.
        EXPECT_GT(compared, 180);
    }
}

TEST_F(GlyphDistanceFieldTest, NoFieldForABlankOrAZeroScale) {
    GlyphFieldBitmap field;
    // A stale width, to show that a refused glyph clears the field instead of leaving old values
    // in it.
    field.width = 3;
    const int space = stbtt_FindGlyphIndex(&info_, ' ');
    EXPECT_FALSE(GlyphDistanceField::Make(info_, space, 0.05f, 6, 128, 20.0f, field));
    EXPECT_EQ(field.width, 0);
    EXPECT_TRUE(field.pixels.empty());
    // 'A' does have an outline, so here the zero scale alone is the reason for the refusal.
    EXPECT_FALSE(GlyphDistanceField::Make(info_, stbtt_FindGlyphIndex(&info_, 'A'), 0.0f, 6, 128,
                                          20.0f, field));
}

}  // namespace
}  // namespace engine
