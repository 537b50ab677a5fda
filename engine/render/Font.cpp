/*
 * Turns TrueType data into a square atlas of distance fields, with metrics and kerning looked up
 * by code point. Bake checks the data, makes one field per code point found, packs the fields into
 * the smallest atlas that holds them, copies them in and records their texture coordinates, then
 * expands the font's glyph-based kerning into code point pairs. A failed bake leaves the Font
 * empty. Find and Kerning only read the finished tables, and Find falls back to '?' for a code
 * point that was not baked.
 */
#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/assets/FileBytes.h"
#include "engine/render/GlyphDistanceField.h"

namespace engine {
namespace {

constexpr std::uint32_t kFallbackCodepoint = '?';
constexpr int kGutter = 1;  // atlas pixels between glyphs so linear filtering never bleeds

// TrueType numbers are big-endian. The caller must make sure that at + 3 is inside the data.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) |
           (std::uint32_t{d[at + 2]} << 8) | std::uint32_t{d[at + 3]};
}

// stb_truetype trusts its input; check that the table directory lies inside the data
// before handing it over, so a truncated or foreign file is an error and not a crash.
bool TableDirectoryFits(const std::vector<std::uint8_t>& d) {
    if (d.size() < 12) {
        return false;
    }
    const std::uint32_t tag = ReadU32(d, 0);
    if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */) {
        return false;
    }
    // The table count is a 16-bit number at byte 4, and each table has a 16-byte record after the
    // 12-byte header: 17 tables need 12 + 17 * 16 = 284 bytes.
    const std::size_t tables = (std::size_t{d[4]} << 8) | d[5];
    if (tables == 0 || 12 + tables * 16 > d.size()) {
        return false;
    }
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + i * 16;
        // Kept in 64 bits so that the sum cannot wrap: offset 0xFFFFFFF0 plus length 0x20 would
        // come to 0x10 in 32 bits and pass.
        const std::uint64_t offset = ReadU32(d, record + 8);
        const std::uint64_t length = ReadU32(d, record + 12);
        if (offset + length > d.size()) {
            return false;
        }
    }
    return true;
}

// One code point between making its field and placing it. The packer refers to these by index, so
// their vector must keep its order until the atlas is filled.
struct BakedBitmap {
    std::uint32_t codepoint;
    FontGlyph glyph;
    GlyphFieldBitmap field;  // empty for a glyph with no outline
};

// Tries to place every non-empty field in a width by height area and returns true only if all fit.
// The rectangles are rebuilt on each call, so a retry at a larger size starts afresh. Each id is
// the index into `bitmaps`, which is how Bake finds the field again. With nothing visible to
// place, it succeeds with no rectangles.
bool PackInto(std::vector<BakedBitmap>& bitmaps, int width, int height,
              std::vector<stbrp_rect>& rects) {
    rects.clear();
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        if (!bitmaps[i].field.pixels.empty()) {
            stbrp_rect r{};
            r.id = static_cast<int>(i);
            r.w = bitmaps[i].field.width + kGutter;
            r.h = bitmaps[i].field.height + kGutter;
            rects.push_back(r);
        }
    }
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    stbrp_context context;
    stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
    return rects.empty() ||
           stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
}

// The left code point fills the high 32 bits, so order matters: 'A' (0x41) before 'V' (0x56) gives
// 0x0000004100000056, a different key from 'V' before 'A'.
std::uint64_t PairKey(std::uint32_t left, std::uint32_t right) {
    return (std::uint64_t{left} << 32) | right;
}

}  // namespace

std::vector<std::uint32_t> Font::DefaultCodepoints() {
    std::vector<std::uint32_t> out;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
        out.push_back(c);
    }
    // Starts at 0xA0 because 0x7F to 0x9F are control characters with nothing to draw.
    for (std::uint32_t c = 0xA0; c <= 0xFF; ++c) {
        out.push_back(c);
    }
    // dashes, quotes, bullet, ellipsis, euro, arrows, multiplication and check marks
    for (std::uint32_t c :
         {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
          0x2191u, 0x2192u, 0x2193u, 0x2212u, 0x2713u, 0x2605u, 0xFFFDu}) {
        out.push_back(c);
    }
    return out;
}

std::string Font::DefaultFile() {
    std::error_code ignored;
    const std::filesystem::path packed = Assets::Root() / "fonts" / "DejaVuSans.ttf";
    // The error_code overload does not throw on a file system error; the packed file then counts
    // as absent.
    if (std::filesystem::is_regular_file(packed, ignored)) {
        return packed.string();
    }
#ifdef RUSHLINE_SYSTEM_FONT
    return RUSHLINE_SYSTEM_FONT;
#else
    // Returned even though the file was not found, so that BakeFile can name it in its error.
    return packed.string();
#endif
}

bool Font::BakeFile(const std::string& path, const FontBakeOptions& options, std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!FileBytes::Read(path, bytes, nullptr)) {
        *this = Font{};
        if (error != nullptr) {
            *error = "font file " + path + ": cannot be read";
        }
        return false;
    }
    if (!Bake(bytes, options, error)) {
        if (error != nullptr) {
            *error = "font file " + path + ": " + *error;
        }
        return false;
    }
    return true;
}

bool Font::Bake(const std::vector<std::uint8_t>& ttf, const FontBakeOptions& options,
                std::string* error) {
    *this = Font{};
    // Clears the Font again because the metrics are filled in before the later steps that can
    // fail; Valid() and the sizes then agree that nothing was baked.
    auto fail = [&](const char* why) {
        *this = Font{};
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    if (options.bakeSize < 4.0f || options.bakeSize > 256.0f || options.spread < 1 ||
        options.spread > 32) {
        return fail("bake size must be 4..256 and spread 1..32");
    }
    if (!TableDirectoryFits(ttf)) {
        return fail("not a TrueType or OpenType font");
    }
    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, ttf.data(), 0) == 0) {
        return fail("the font's tables cannot be read");
    }

    // Font units to atlas pixels: a 2048-unit em baked at 48 gives 48 / 2048 = 0.0234375, so an
    // ascent of 1536 becomes 36. The font's descent is negative below the baseline, hence the sign
    // change: -512 becomes 12.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, options.bakeSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    bakeSize_ = options.bakeSize;
    spread_ = options.spread;
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(-descent) * scale;
    lineHeight_ = static_cast<float>(ascent - descent + lineGap) * scale;

    std::vector<std::uint32_t> codepoints =
        options.codepoints.empty() ? DefaultCodepoints() : options.codepoints;
    // '?' is baked even when the options leave it out, since Find relies on it. Sorting then lets
    // unique drop repeats, which would otherwise be baked twice and take atlas room.
    codepoints.push_back(kFallbackCodepoint);
    std::sort(codepoints.begin(), codepoints.end());
    codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());

    std::vector<BakedBitmap> bitmaps;
    // Several code points may share one glyph, while the kerning table names glyphs; this maps
    // each glyph back to all of its baked code points.
    std::unordered_map<int, std::vector<std::uint32_t>> codepointsOfGlyph;
    const float onEdge = 128.0f;
    for (std::uint32_t cp : codepoints) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (index == 0) {
            continue;  // not in this font: drawn with the fallback
        }
        codepointsOfGlyph[index].push_back(cp);
        BakedBitmap b{cp, {}, {}};
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        b.glyph.advance = static_cast<float>(advance) * scale;
        GlyphFieldBitmap& f = b.field;
        // The field scale makes a byte reach 0 exactly `spread` pixels outside the outline. With a
        // spread of 6 it is 128 / 6, about 21.3 per pixel, so 3 pixels outside gives 64 and 3
        // inside gives 192. When Make returns false, as for a space, the glyph keeps its advance
        // but stays invisible.
        if (GlyphDistanceField::Make(info, index, scale, options.spread,
                                     static_cast<std::uint8_t>(onEdge),
                                     onEdge / static_cast<float>(options.spread), f)) {
            b.glyph.visible = true;
            b.glyph.left = static_cast<float>(f.xoff);
            b.glyph.right = static_cast<float>(f.xoff + f.width);
            // Field rows run down and glyph offsets run up, so the signs flip: yoff -40 with
            // height 52 gives top 40 and bottom -12. The box includes the spread around the
            // outline.
            b.glyph.top = static_cast<float>(-f.yoff);
            b.glyph.bottom = static_cast<float>(-(f.yoff + f.height));
        }
        bitmaps.push_back(std::move(b));
    }
    if (bitmaps.empty()) {
        return fail("none of the requested glyphs is in the font");
    }

    std::vector<stbrp_rect> rects;
    int size = 256;
    // Doubles the side until everything fits: with a limit of 2048 it tries 256, 512, 1024 and
    // 2048, then gives up.
    while (!PackInto(bitmaps, size, size, rects)) {
        if (size * 2 > options.maxAtlasSize) {
            return fail("the glyphs do not fit the largest atlas");
        }
        size *= 2;
    }
    atlasWidth_ = size;
    atlasHeight_ = size;
    // 0 means far outside an outline, so gutters and unused space draw nothing.
    atlas_.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    for (const stbrp_rect& r : rects) {
        BakedBitmap& b = bitmaps[static_cast<std::size_t>(r.id)];
        const GlyphFieldBitmap& f = b.field;
        for (int row = 0; row < f.height; ++row) {
            std::copy_n(f.pixels.begin() + static_cast<std::ptrdiff_t>(row) * f.width, f.width,
                        atlas_.begin() + static_cast<std::ptrdiff_t>(r.y + row) * size + r.x);
        }
        const float inv = 1.0f / static_cast<float>(size);
        b.glyph.u0 = static_cast<float>(r.x) * inv;
        b.glyph.v0 = static_cast<float>(r.y) * inv;
        // Uses the field's own size, not r.w and r.h, which include the gutter. A field 32 wide at
        // x = 64 in a 256 atlas spans u from 0.25 to 0.375.
        b.glyph.u1 = static_cast<float>(r.x + f.width) * inv;
        b.glyph.v1 = static_cast<float>(r.y + f.height) * inv;
    }
    // Runs over all bitmaps, not just the packed rectangles, so that blanks keep their advance.
    for (const BakedBitmap& b : bitmaps) {
        glyphs_[b.codepoint] = b.glyph;
    }
    // The counter is shared by all Fonts, so two different bakes do not get the same number; 0
    // marks a Font that holds no bake.
    static std::uint32_t bakes = 0;
    generation_ = ++bakes;

    const int pairs = stbtt_GetKerningTableLength(&info);
    if (pairs > 0) {
        std::vector<stbtt_kerningentry> table(static_cast<std::size_t>(pairs));
        const int read = stbtt_GetKerningTable(&info, table.data(), pairs);
        for (int i = 0; i < read; ++i) {
            auto left = codepointsOfGlyph.find(table[static_cast<std::size_t>(i)].glyph1);
            auto right = codepointsOfGlyph.find(table[static_cast<std::size_t>(i)].glyph2);
            // A pair is of use only when both of its glyphs were baked.
            if (left == codepointsOfGlyph.end() || right == codepointsOfGlyph.end()) {
                continue;
            }
            const float amount =
                static_cast<float>(table[static_cast<std::size_t>(i)].advance) * scale;
            // Every combination gets an entry: two code points on the left glyph and one on the
            // right make two.
            for (std::uint32_t l : left->second) {
                for (std::uint32_t r : right->second) {
                    kerning_[PairKey(l, r)] = amount;
                }
            }
        }
    }
    return true;
}

// The pointer leads into glyphs_, so it must not be kept across another bake or the Font's end.
const FontGlyph* Font::Find(std::uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) {
        it = glyphs_.find(kFallbackCodepoint);
    }
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Looks up the code points as given, without Find's fallback: one that was not baked is drawn as
// '?' but gets no kerning.
float Font::Kerning(std::uint32_t left, std::uint32_t right) const {
    if (kerning_.empty()) {
        return 0.0f;
    }
    auto it = kerning_.find(PairKey(left, right));
    return it == kerning_.end() ? 0.0f : it->second;
}

}  // namespace engine
