// Baking the font and laying out text with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "tests/engine/render/TestFont.h"

namespace engine {
namespace {

// Checks the path from a font file to laid-out text: a bake must give a distance field atlas with
// a glyph table, and text must decode, wrap, kern and align against that font. Tests of baking
// itself load the raw file through FontBytes, which returns an empty vector if the file can't be
// opened; the others share TestFont(). Alignment tests send their text through Lay, which shrinks
// the quads to a single extent, while the wrapping and kerning tests mostly compare sizes from
// Measure.
std::vector<std::uint8_t> FontBytes() {
    std::ifstream in(Font::DefaultFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontTest, BakesTheEngineFontIntoADistanceFieldAtlas) {
    const Font& font = TestFont();
    ASSERT_TRUE(font.Valid());
    EXPECT_GT(font.GlyphCount(), 180u);
    // The atlas holds one byte per texel, so its size is width times height, multiplied as size_t.
    EXPECT_EQ(font.AtlasPixels().size(),
              static_cast<std::size_t>(font.AtlasWidth()) * font.AtlasHeight());
    const FontGlyph* a = font.Find('A');
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->visible);
    EXPECT_GT(a->advance, 0.0f);
    EXPECT_GT(a->top, a->bottom);
    EXPECT_GT(a->u1, a->u0);
    // The middle of the glyph's left stroke is inside the outline (above 128); a corner of
    // its cell is well outside.
    const FontGlyph* l = font.Find('l');
    // Atlas coordinates run from 0 to 1, so multiplying by the atlas size gives a texel, and rows
    // are stored one after another, so that texel's byte is at y * width + x.
    const int x = static_cast<int>((l->u0 + l->u1) * 0.5f * font.AtlasWidth());
    const int y = static_cast<int>((l->v0 + l->v1) * 0.5f * font.AtlasHeight());
    EXPECT_GT(font.AtlasPixels()[static_cast<std::size_t>(y) * font.AtlasWidth() + x], 128);
    const int cx = static_cast<int>(l->u0 * font.AtlasWidth());
    const int cy = static_cast<int>(l->v0 * font.AtlasHeight());
    EXPECT_LT(font.AtlasPixels()[static_cast<std::size_t>(cy) * font.AtlasWidth() + cx], 64);

    // A space is a real glyph with an advance but nothing to draw: layout moves on by it without
    // making a quad.
    const FontGlyph* space = font.Find(' ');
    ASSERT_NE(space, nullptr);
    EXPECT_FALSE(space->visible);
    EXPECT_GT(space->advance, 0.0f);
    // Find is compared by pointer: an unbaked codepoint gives the very same glyph entry as '?',
    // not a copy or null.
    EXPECT_EQ(font.Find(0x4E2D), font.Find('?'));  // not baked: the fallback
    EXPECT_NE(font.Find(0x20AC), font.Find('?'));  // the euro sign is baked
    EXPECT_GT(font.LineHeight(), font.Ascent());
}

TEST(FontTest, OnlyTheRequestedGlyphsAreBaked) {
    Font small;
    FontBakeOptions options;
    options.codepoints = {'0', '1', '2'};
    options.bakeSize = 24.0f;
    ASSERT_TRUE(small.Bake(FontBytes(), options, nullptr));
    // Three requested digits plus '?', which is baked even when the list leaves it out: 3 + 1 = 4.
    EXPECT_EQ(small.GlyphCount(), 4u);  // and the fallback
    EXPECT_EQ(small.AtlasWidth(), 256);
    EXPECT_EQ(small.Find('A'), small.Find('?'));
    // Separately baked fonts must not share a generation value.
    EXPECT_NE(small.Generation(), TestFont().Generation());
}

TEST(FontTest, DataThatIsNotAFontIsAnErrorNotACrash) {
    const std::vector<std::uint8_t> real = FontBytes();
    // Needs a font file of at least 400 bytes.
    std::vector<std::uint8_t> truncated(real.begin(), real.begin() + 400);
    std::vector<std::uint8_t> badTable = real;
    // The file header takes 12 bytes, then each table record starts with a 4-byte tag and a 4-byte
    // checksum, so byte 20 is the high byte of the first big-endian offset. 0x7F there puts the
    // table more than two billion bytes in.
    badTable[12 + 8] = 0x7F;  // first table's offset far past the end
    std::vector<std::uint8_t> noise(4096);
    // A fixed formula (7, 138, 13, ...) rather than random numbers, so a failure repeats.
    for (std::size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<std::uint8_t>(i * 131 + 7);
    }
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c : {Case{"empty", {}}, Case{"noise", noise}, Case{"truncated", truncated},
                          Case{"bad table", badTable}}) {
        Font font;
        std::string error;
        // A refused bake must give a message and leave the font invalid, with no glyphs at all:
        // even the '?' fallback is absent, so Find returns null.
        EXPECT_FALSE(font.Bake(c.bytes, {}, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(font.Valid()) << c.what;
        EXPECT_EQ(font.Find('A'), nullptr) << c.what;
    }
    Font font;
    std::string error;
    EXPECT_FALSE(font.BakeFile("/no/such/font.ttf", {}, &error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    // The bytes are a good font here, so only the size can be the cause of the refusal.
    FontBakeOptions absurd;
    absurd.bakeSize = 1000.0f;
    EXPECT_FALSE(font.Bake(real, absurd, &error));
}

TEST(TextLayoutTest, DecodesUtf8AndReplacesBrokenSequences) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> expected;
    };
    // Each byte that can't be part of a valid sequence becomes one replacement character, and
    // decoding resumes at the next byte. So E2 82 followed by 'A' gives two replacements and keeps
    // the 'A'.
    const std::uint32_t bad = 0xFFFD;
    // Some literals are split because a hex escape swallows every hex digit after it: \xAC
    // followed directly by 5 would be read as a single escape.
    for (const Case& c : {Case{"Az", {'A', 'z'}}, Case{"\xC3\xA9", {0xE9}},  // é
                          Case{"\xE2\x82\xAC"
                               "5",
                               {0x20AC, '5'}},                  // €5
                          Case{"\xF0\x9F\x9A\x87", {0x1F687}},  // four bytes
                          Case{"\xC3", {bad}},                  // cut short
                          Case{"\xE2\x82"
                               "A",
                               {bad, bad, 'A'}},
                          Case{"\xC0\xAF", {bad, bad}},           // overlong
                          Case{"\xED\xA0\x80", {bad, bad, bad}},  // a surrogate
                          Case{"\xFF", {bad}}}) {
        std::vector<std::uint32_t> out;
        TextLayout::Decode(c.text, out);
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

// The box around all quads of a text, with y growing upwards, so top is above bottom.
struct Extent {
    float left, right, bottom, top;
};

Extent Lay(std::string_view text, TextLayoutParams params) {
    std::vector<GlyphQuad> quads;
    TextLayout::Layout(TestFont(), text, params, quads);
    // Starts inside out so that the first quad replaces all four sides; a text without quads
    // leaves it inside out.
    Extent e{1e9f, -1e9f, 1e9f, -1e9f};
    for (const GlyphQuad& q : quads) {
        e.left = std::min(e.left, q.left);
        e.right = std::max(e.right, q.right);
        e.bottom = std::min(e.bottom, q.bottom);
        e.top = std::max(e.top, q.top);
    }
    return e;
}

TEST(TextLayoutTest, AlignsTheTextInsideItsBox) {
    const float size = 20.0f;
    // The spread is in baked pixels and shrinks with the text: a spread of 6 at a bake size of 48
    // would be 6 * 20 / 48 = 2.5 here.
    const float spread = TestFont().Spread() * size / TestFont().BakeSize();  // quads include it
    // The box is centred on the origin, so its sides are at -200 and 200 and its bottom and top at
    // -50 and 50.
    TextLayoutParams p{size, {400.0f, 100.0f}, TextAlignH::Left, TextAlignV::Top, false};
    const Extent left = Lay("Hill", p);
    EXPECT_NEAR(left.left, -200.0f - spread, 3.0f);
    EXPECT_NEAR(left.top, 50.0f + spread, 0.3f * size);
    p.alignH = TextAlignH::Right;
    p.alignV = TextAlignV::Bottom;
    const Extent right = Lay("Hill", p);
    EXPECT_NEAR(right.right, 200.0f + spread, 3.0f);
    EXPECT_NEAR(right.bottom, -50.0f - spread, 0.3f * size);
    p.alignH = TextAlignH::Center;
    p.alignV = TextAlignV::Middle;
    const Extent centre = Lay("HH", p);
    // The sum of two opposite sides is twice the distance of their middle from zero, so a
    // tolerance of 1 allows half a unit off centre.
    EXPECT_NEAR(centre.left + centre.right, 0.0f, 1.0f);
    EXPECT_NEAR(centre.bottom + centre.top, 0.0f, 0.4f * size);
    // Twice the size, twice the width.
    const Vector2 one = TextLayout::Measure(TestFont(), "Rushline", 10.0f);
    const Vector2 two = TextLayout::Measure(TestFont(), "Rushline", 20.0f);
    EXPECT_NEAR(two.x, 2.0f * one.x, 1e-3f);
    EXPECT_GT(one.x, 30.0f);
}

TEST(TextLayoutTest, BreaksLinesAtNewlinesAndWrapsAtSpaces) {
    const Font& font = TestFont();
    const float size = 20.0f;
    const float line = font.LineHeight() * size / font.BakeSize();
    const Vector2 single = TextLayout::Measure(font, "one", size);
    const Vector2 two = TextLayout::Measure(font, "one\ntwo", size);
    EXPECT_NEAR(two.y - single.y, line, 1e-3f);
    const float wordWidth = TextLayout::Measure(font, "word", size).x;
    // Three words in a box two words wide: two lines; a box narrower than a word keeps it whole.
    const Vector2 wrapped = TextLayout::Measure(font, "word word word", size, wordWidth * 2.5f);
    EXPECT_NEAR(wrapped.y - single.y, line, 1e-3f);
    EXPECT_LE(wrapped.x, wordWidth * 2.5f);
    const Vector2 narrow = TextLayout::Measure(font, "word", size, wordWidth * 0.5f);
    EXPECT_NEAR(narrow.y, single.y, 1e-3f);
    EXPECT_NEAR(narrow.x, wordWidth, 1e-3f);
    // Without a width there is nothing to wrap at, so the same words stay on one line.
    const Vector2 unwrapped = TextLayout::Measure(font, "word word word", size);
    EXPECT_NEAR(unwrapped.y, single.y, 1e-3f);

    TextLayoutParams p{size, {wordWidth * 2.5f, 0.0f}, TextAlignH::Left, TextAlignV::Top, true};
    std::vector<GlyphQuad> quads;
    TextLayout::Layout(font, "word word word", p, quads);
    // Three words of four letters make 12 quads, as spaces make none. Quad 8 is the third word's
    // 'w', and quad 0 is a 'w' too, so their left edges can be compared directly.
    ASSERT_EQ(quads.size(), 12u);
    EXPECT_NEAR(quads[8].top, quads[0].top - line, 1e-3f);  // the third word starts line two
    EXPECT_NEAR(quads[8].left, quads[0].left, 1e-3f);
}

TEST(TextLayoutTest, KerningPullsPairsTogether) {
    const Font& font = TestFont();
    EXPECT_LT(font.Kerning('A', 'V'), 0.0f);
    EXPECT_EQ(font.Kerning('H', 'H'), 0.0f);
    const float apart =
        TextLayout::Measure(font, "A", 48.0f).x + TextLayout::Measure(font, "V", 48.0f).x;
    // Shows that Measure applies the kerning, by more than one unit at this size and not just by
    // rounding.
    EXPECT_LT(TextLayout::Measure(font, "AV", 48.0f).x, apart - 1.0f);
}

}  // namespace
}  // namespace engine
