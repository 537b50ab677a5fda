/*
 * Turns a UTF-8 string into positioned glyph quads, or into the size they would take. Text is
 * decoded to code points, split into lines at the font's bake size and then scaled to the
 * requested size. Layout and Measure share those steps, so they break lines alike for the same
 * size and wrap width, and the fitting functions rely on Measure. Only Layout's per-thread buffers
 * outlive a call, and each call refills them.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"

namespace engine {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

struct Line {
    std::size_t begin;
    std::size_t end;  // one past the last code point drawn on this line
    float width;      // at the bake size
};

float Advance(const Font& font, std::uint32_t cp, std::uint32_t next) {
    const FontGlyph* g = font.Find(cp);
    return (g != nullptr ? g->advance : 0.0f) + (next != 0 ? font.Kerning(cp, next) : 0.0f);
}

// Kerning counts only between neighbours inside the range: the last code point gets none, because
// what follows it sits on another line or doesn't exist.
float RangeWidth(const Font& font, const std::vector<std::uint32_t>& cps, std::size_t begin,
                 std::size_t end) {
    float width = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
        width += Advance(font, cps[i], i + 1 < end ? cps[i + 1] : 0);
    }
    return width;
}

// Splits at '\n' and, when `wrapWidth` > 0 (bake units), at the last space that keeps a line
// inside it. A single word wider than the box stays on its own line.
void SplitLines(const Font& font, const std::vector<std::uint32_t>& cps, float wrapWidth,
                std::vector<Line>& lines) {
    std::size_t start = 0;
    std::size_t lastSpace = 0;
    bool haveSpace = false;
    float width = 0.0f;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '\n') {
            lines.push_back({start, i, RangeWidth(font, cps, start, i)});
            start = i + 1;
            haveSpace = false;
            width = 0.0f;
            continue;
        }
        width += Advance(font, cps[i], 0);
        // A space never triggers a break itself. With glyphs 1 wide and a limit of 5, "aaa bbb"
        // reaches 6 at the second b: "aaa" is pushed, the space belongs to neither line, and the
        // width restarts at 2 for the "bb" already read.
        if (wrapWidth > 0.0f && width > wrapWidth && haveSpace && cps[i] != ' ') {
            lines.push_back({start, lastSpace, RangeWidth(font, cps, start, lastSpace)});
            start = lastSpace + 1;
            haveSpace = false;
            width = RangeWidth(font, cps, start, i + 1);
        }
        if (cps[i] == ' ') {
            lastSpace = i;
            haveSpace = true;
        }
    }
    // The remainder is pushed even when empty, so there is at least one line and `lines.size() -
    // 1` in the callers can't wrap around.
    lines.push_back({start, cps.size(), RangeWidth(font, cps, start, cps.size())});
}

}  // namespace

void TextLayout::Decode(std::string_view text, std::vector<std::uint32_t>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Checked before any continuation byte is read, so a sequence cut off by the end of the
        // text becomes a replacement.
        bool ok = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        // Smallest code point allowed per number of continuation bytes, which rejects overlong
        // forms: C0 80 decodes to 0, below 0x80.
        static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Skips just the lead byte, so a good character after a broken one survives: C3
            // followed by 'A' gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

void TextLayout::Layout(const Font& font, std::string_view text, const TextLayoutParams& params,
                        std::vector<GlyphQuad>& out) {
    if (!font.Valid() || text.empty() || params.fontSize <= 0.0f) {
        return;
    }
    thread_local std::vector<std::uint32_t> cps;
    thread_local std::vector<Line> lines;
    Decode(text, cps);
    lines.clear();
    const float scale = params.fontSize / font.BakeSize();
    // Lines are measured in bake units, so the box width is converted to them: at scale 0.5 a box
    // of 100 wraps at 200.
    SplitLines(font, cps, params.wrap ? params.box.x / scale : 0.0f, lines);

    const float lineHeight = font.LineHeight() * scale;
    const float ascent = font.Ascent() * scale;
    const float descent = font.Descent() * scale;
    const float blockHeight = static_cast<float>(lines.size() - 1) * lineHeight + ascent + descent;
    const float halfBoxH = params.box.y * 0.5f;
    // With y up, ascent 8, descent 2 and line height 12, two lines make a block of 22. Middle puts
    // the first baseline at 11 - 8 = 3 and the second at -9, so the block spans 11 to -11.
    float baseline = 0.0f;  // of the first line, relative to the box centre
    switch (params.alignV) {
        case TextAlignV::Top:
            baseline = halfBoxH - ascent;
            break;
        case TextAlignV::Middle:
            baseline = blockHeight * 0.5f - ascent;
            break;
        case TextAlignV::Bottom:
            baseline = -halfBoxH + blockHeight - ascent;
            break;
    }
    const float halfBoxW = params.box.x * 0.5f;
    for (const Line& line : lines) {
        const float width = line.width * scale;
        float pen = 0.0f;
        switch (params.alignH) {
            case TextAlignH::Left:
                pen = -halfBoxW;
                break;
            case TextAlignH::Center:
                pen = -width * 0.5f;
                break;
            case TextAlignH::Right:
                pen = halfBoxW - width;
                break;
        }
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const FontGlyph* g = font.Find(cps[i]);
            if (g == nullptr) {
                continue;
            }
            if (g->visible) {
                out.push_back({pen + g->left * scale, baseline + g->bottom * scale,
                               pen + g->right * scale, baseline + g->top * scale, g->u0, g->v0,
                               g->u1, g->v1});
            }
            // Must advance the same way as RangeWidth, or centred and right-aligned lines would
            // drift from the width their start was computed with.
            pen += Advance(font, cps[i], i + 1 < line.end ? cps[i + 1] : 0) * scale;
        }
        baseline -= lineHeight;
    }
}

Vector2 TextLayout::Measure(const Font& font, std::string_view text, float fontSize,
                            float wrapWidth) {
    if (!font.Valid() || text.empty() || fontSize <= 0.0f) {
        return {};
    }
    std::vector<std::uint32_t> cps;
    std::vector<Line> lines;
    Decode(text, cps);
    const float scale = fontSize / font.BakeSize();
    SplitLines(font, cps, wrapWidth > 0.0f ? wrapWidth / scale : 0.0f, lines);
    float widest = 0.0f;
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
    }
    const float height =
        static_cast<float>(lines.size() - 1) * font.LineHeight() + font.Ascent() + font.Descent();
    return {widest * scale, height * scale};
}

// Text that Layout would not draw, for want of a valid font or a positive size, counts as fitting.
bool TextLayout::Fits(const Font& font, std::string_view text, float fontSize, Vector2 box) {
    if (!font.Valid() || fontSize <= 0.0f) {
        return true;
    }
    const Vector2 ink = Measure(font, text, fontSize, box.x);
    const float line = font.LineHeight() * fontSize / font.BakeSize();
    // Recovers the line count from the height, which holds while ascent plus descent is close to
    // the line height: 22 / 12 = 1.83 rounds to 2.
    const float lines = std::round(ink.y / line);
    // A quarter line of tolerance: a box 1.8 lines high holds floor(2.05) = 2.
    const float room = std::max(1.0f, std::floor(box.y / line + 0.25f));
    return ink.x <= box.x + 0.5f && lines <= room;
}

float TextLayout::LargestFitting(const Font& font, std::string_view text, Vector2 box,
                                 float largest, float smallest) {
    constexpr float kStep = 0.96f;  // a few steps between the sizes a player can tell apart
    float size = largest;
    while (size > smallest && !Fits(font, text, size, box)) {
        // The clamp makes the loop end exactly on `smallest`, which is returned untested: from 20
        // down to 19 it tries 20 and 19.2, then returns 19. Since sizes shrink by 4% a step, the
        // result can be slightly below the true largest fit.
        size = std::max(smallest, size * kStep);
    }
    return size;
}

}  // namespace engine
