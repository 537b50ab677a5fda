// TextLayout — places the glyphs of a UTF-8 string: lines, wrapping, alignment, kerning.
//
// Pure arithmetic over a baked Font; used by the batcher every frame and by anyone who needs
// the size of a caption. Units are those of `fontSize` (world units or pixels); quads are
// relative to the centre of the layout box, y up. Invalid UTF-8 bytes show the fallback glyph.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

namespace engine {

class Font;

struct GlyphQuad {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;  ///< atlas coordinates, v down
};

struct TextLayoutParams {
    float fontSize = 1.0f;  ///< em size
    Vector2 box;            ///< layout box; a zero side means unbounded on that axis
    TextAlignH alignH = TextAlignH::Center;
    TextAlignV alignV = TextAlignV::Middle;
    bool wrap = false;  ///< break lines at spaces to fit `box.x`
};

class TextLayout {
public:
    /// Appends the quads of `text` to `out` (which it does not clear).
    static void Layout(const Font& font, std::string_view text, const TextLayoutParams& params,
                       std::vector<GlyphQuad>& out);
    /// Width of the widest line and height of the block, in the units of `fontSize`.
    static Vector2 Measure(const Font& font, std::string_view text, float fontSize,
                           float wrapWidth = 0.0f);
    /// Whether `text`, wrapped at spaces to `box.x`, fits `box`: no line wider than it and no more
    /// lines than it holds (always one: a box a little lower than a line still shows its letters
    /// whole).
    static bool Fits(const Font& font, std::string_view text, float fontSize, Vector2 box);
    /// The largest size from `largest` down to `smallest` at which `text` fits `box` (Fits);
    /// `smallest` when none does.
    static float LargestFitting(const Font& font, std::string_view text, Vector2 box, float largest,
                                float smallest);
    /// Decodes UTF-8; bad sequences become U+FFFD.
    static void Decode(std::string_view text, std::vector<std::uint32_t>& out);
};

}  // namespace engine
