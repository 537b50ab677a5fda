// Font — a TrueType font baked once, at start, into a signed-distance glyph atlas.
//
// Each glyph is stored as a distance field (stb_truetype's, made quickly by GlyphDistanceField),
// so one atlas draws crisp captions at any size or zoom: the renderer thresholds the distance
// with a one-pixel soft edge.
// Baking reads the TrueType bytes only while it runs; the Font keeps the atlas pixels,
// per-glyph metrics and the kerning pairs of the baked glyphs, and is a plain value.
// It never touches GL: the renderer uploads `AtlasPixels()` when it first draws text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct FontBakeOptions {
    float bakeSize = 48.0f;  ///< em size in atlas pixels the distance field is made at
    int spread = 6;          ///< atlas pixels of distance kept outside each outline
    /// Code points to bake; empty = printable ASCII, Latin-1 and common punctuation.
    std::vector<std::uint32_t> codepoints;
    int maxAtlasSize = 2048;  ///< the atlas grows from 256 px up to this square size
};

/// One baked glyph. Offsets are in atlas pixels at the bake size, y up from the baseline.
struct FontGlyph {
    float advance = 0.0f;  ///< pen advance
    float left = 0.0f;     ///< quad edges relative to the pen on the baseline
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;  ///< atlas texture coordinates, v down
    bool visible = false;                              ///< false for blanks such as space
};

class Font {
public:
    /// Bakes from TrueType bytes. False (with `error` set) for data that is not a usable font;
    /// the Font is then empty and draws nothing.
    bool Bake(const std::vector<std::uint8_t>& ttf, const FontBakeOptions& options,
              std::string* error);
    /// Reads the file and bakes it.
    bool BakeFile(const std::string& path, const FontBakeOptions& options, std::string* error);

    bool Valid() const { return !glyphs_.empty(); }
    /// The glyph of `codepoint`, or of '?' when that one was not baked; nullptr if neither.
    const FontGlyph* Find(std::uint32_t codepoint) const;
    /// Extra advance between two code points, in atlas pixels at the bake size.
    float Kerning(std::uint32_t left, std::uint32_t right) const;

    float BakeSize() const { return bakeSize_; }
    int Spread() const { return spread_; }
    float Ascent() const { return ascent_; }          ///< atlas pixels above the baseline
    float Descent() const { return descent_; }        ///< atlas pixels below it (positive)
    float LineHeight() const { return lineHeight_; }  ///< baseline to baseline

    int AtlasWidth() const { return atlasWidth_; }
    int AtlasHeight() const { return atlasHeight_; }
    /// One byte per pixel, rows top-down; 128 is the outline, larger is inside.
    const std::vector<std::uint8_t>& AtlasPixels() const { return atlas_; }
    std::size_t GlyphCount() const { return glyphs_.size(); }
    /// Differs after every successful bake, so a renderer knows when to upload the atlas again.
    std::uint32_t Generation() const { return generation_; }

    /// The code points baked when the options name none.
    static std::vector<std::uint32_t> DefaultCodepoints();
    /// The engine's font file: "fonts/DejaVuSans.ttf" under the asset root when it is there
    /// (the web build packs it so), else the system's copy found when the build was configured.
    static std::string DefaultFile();

private:
    std::unordered_map<std::uint32_t, FontGlyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kerning_;
    float bakeSize_ = 0.0f;
    int spread_ = 0;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineHeight_ = 0.0f;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    std::vector<std::uint8_t> atlas_;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
