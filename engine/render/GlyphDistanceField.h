// GlyphDistanceField — the signed distance field of one glyph, byte for byte the field
// stb_truetype's stbtt_GetGlyphSDF makes from the same arguments, in a fraction of its time.
//
// The library measures every pixel against every edge of the outline and walks the whole
// outline again for the inside test. A field byte only depends on distances up to the point
// where it saturates (0 or 255), so here each row only looks at the edges that come that
// close to it, and the crossings of a row with the outline are worked out once per row.
// The arithmetic of each distance and crossing is the library's own, in the same order, so
// the bytes agree (the tests compare them for every glyph the engine bakes).
//
// Quadratic outlines only (TrueType), like the library's field. Used by Font while baking;
// never during a frame.
#pragma once

#include <cstdint>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

/// A glyph's field: `width` × `height` bytes, rows top-down; the top-left pixel sits at
/// (`xoff`, `yoff`) pixels from the pen on the baseline, y down.
struct GlyphFieldBitmap {
    int width = 0;
    int height = 0;
    int xoff = 0;
    int yoff = 0;
    std::vector<std::uint8_t> pixels;
};

class GlyphDistanceField {
public:
    /// The arguments of stbtt_GetGlyphSDF: `scale` pixels per font unit, `padding` pixels
    /// around the outline, `onEdge` the byte on the outline, `pixelDistanceScale` how much a
    /// byte changes per pixel of distance (positive: larger is inside). False for a glyph
    /// with no outline (a space) or a zero scale, as the library returns null.
    static bool Make(const stbtt_fontinfo& font, int glyph, float scale, int padding,
                     std::uint8_t onEdge, float pixelDistanceScale, GlyphFieldBitmap& out);
};

}  // namespace engine
