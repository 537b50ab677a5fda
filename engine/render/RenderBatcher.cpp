/*
 * Turns each drawable item of a list into four vertices and six indices in framebuffer pixels.
 * Build goes through the items once, in list order, and hands each to the Add method for its
 * shape. That method converts to pixels, drops what would leave no mark, packs its numbers into
 * the vertex fields and passes four corners to AddQuad. AddQuad alone appends vertices, indices
 * and batches, which keeps the three in step. What s, t and p0 to p3 mean depends on `kind`, so a
 * change to them here has to be matched in the shader.
 */
#include "engine/render/RenderBatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/TextureStore.h"

namespace engine {
namespace {

constexpr float kEdge = 1.0f;  // pixels a shape's quad reaches past its outline for the soft edge
constexpr std::size_t kMaxBatchVertices = 65536;  // 16-bit indices

// Clamping first keeps the cast in range, and adding 0.5 rounds to the nearest byte: 0.5 becomes
// 127.5 + 0.5 = 128 and 1.0 becomes 255.
std::uint8_t ToByte(float c) {
    return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}

struct Bytes {
    std::uint8_t r, g, b, a;
};

Bytes ToBytes(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

void SetColor(RenderVertex& v, Bytes c) {
    v.r = c.r;
    v.g = c.g;
    v.b = c.b;
    v.a = c.a;
}

// Where an item lands in the framebuffer: its centre, pixels per item unit, and rotation.
struct Placement {
    Vector2 center;
    float scale = 1.0f;
    float cosA = 1.0f;
    float sinA = 0.0f;

    // Turns the offset about the centre, then shifts it. It doesn't apply `scale`, so callers pass
    // offsets already multiplied by it. At 90 degrees (cosA 0, sinA 1) the offset (10, 0) lands 10
    // pixels above the centre.
    Vector2 Map(float lx, float ly) const {  // item-local pixels → framebuffer pixels
        return {center.x + lx * cosA - ly * sinA, center.y + lx * sinA + ly * cosA};
    }
};

// Screen items keep scale 1, since their positions and sizes are already pixels. A rotation of
// exactly 0 skips the trigonometry and leaves the exact cosine 1 and sine 0.
Placement Place(const RenderList& list, const RenderItem& item) {
    Placement p;
    if (item.space == RenderSpace::World) {
        p.center = list.WorldToPixel(item.position);
        p.scale = list.PixelsPerUnit();
    } else {
        p.center = item.position;
    }
    if (item.rotation != 0.0f) {
        const float radians = item.rotation * kDegToRad;
        p.cosA = std::cos(radians);
        p.sinA = std::sin(radians);
    }
    return p;
}

Vector2 PointToPixel(const RenderList& list, const RenderItem& item, Vector2 point) {
    return item.space == RenderSpace::World ? list.WorldToPixel(point) : point;
}

}  // namespace

// Clearing the vectors keeps their capacity for the next Build, which overwrites the size and
// clear colour itself.
void DrawData::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    skippedItems = 0;
}

void RenderBatcher::Build(const RenderList& list, const Font* font, const TextureStore* textures,
                          DrawData& out) {
    out.Clear();
    out.width = list.screenWidth;
    out.height = list.screenHeight;
    out.clearColor = list.clearColor;
    for (const RenderItem& item : list.Items()) {
        switch (item.shape) {
            case RenderShape::Rect:
            case RenderShape::RoundedRect:
            case RenderShape::Circle:
            case RenderShape::Triangle:
                AddShape(list, item, out);
                break;
            case RenderShape::Line:
                AddLine(list, item, out);
                break;
            case RenderShape::Image:
                // `skippedItems` counts only missing resources; items the Add methods drop for
                // having no area or opacity aren't counted.
                if (textures != nullptr && textures->State(item.texture) == ResourceState::Valid) {
                    AddImage(list, item, out);
                } else {
                    ++out.skippedItems;
                }
                break;
            case RenderShape::Text:
                if (font != nullptr && font->Valid()) {
                    AddText(list, item, *font, out);
                } else {
                    ++out.skippedItems;
                }
                break;
        }
    }
}

// Joins the last batch where it can. A shape fits any batch, and a batch holding only shapes takes
// on the first real texture that arrives. For shape, image 7, shape, text, the first three share
// one batch whose texture goes from none to 7, and the text opens a second.
void RenderBatcher::AddQuad(DrawData& out, std::uint32_t texture, const RenderVertex (&v)[4]) {
    bool fresh = out.batches.empty();
    if (!fresh) {
        const DrawBatch& last = out.batches.back();
        fresh = (texture != kNoTexture && last.texture != kNoTexture && last.texture != texture) ||
                out.vertices.size() - last.firstVertex + 4 > kMaxBatchVertices;
    }
    if (fresh) {
        // Both start positions are taken before the quad is appended, so they point at its first
        // vertex and first index.
        out.batches.push_back({texture, static_cast<std::uint32_t>(out.vertices.size()),
                               static_cast<std::uint32_t>(out.indices.size()), 0});
    } else if (out.batches.back().texture == kNoTexture) {
        out.batches.back().texture = texture;
    }
    DrawBatch& batch = out.batches.back();
    // Indices count from the batch's first vertex, not from the start of the array. A full batch
    // holds 65536 / 4 = 16384 quads, so the largest base is 65532 and the largest index 65535,
    // which still fits 16 bits.
    const auto base = static_cast<std::uint16_t>(out.vertices.size() - batch.firstVertex);
    out.vertices.insert(out.vertices.end(), std::begin(v), std::end(v));
    for (std::uint16_t i : {0, 1, 2, 0, 2, 3}) {
        out.indices.push_back(static_cast<std::uint16_t>(base + i));
    }
    batch.indexCount += 6;
}

void RenderBatcher::AddShape(const RenderList& list, const RenderItem& item, DrawData& out) {
    const Placement place = Place(list, item);
    // Half extents in pixels. The sign of the size is dropped because these shapes are measured
    // from their centre. A world item under a view with zero pixels per unit ends up with no
    // extent and returns below.
    const float hx = std::abs(item.size.x) * 0.5f * place.scale;
    const float hy = std::abs(item.size.y) * 0.5f * place.scale;
    if (hx <= 0.0f || hy <= 0.0f || item.color.a <= 0.0f) {
        return;
    }
    VertexKind kind = VertexKind::Box;
    float radius = 0.0f;
    switch (item.shape) {
        case RenderShape::RoundedRect:
            // A radius beyond the shorter half side would make the corner arcs overlap, so it
            // stops there: a 100 by 20 pixel rectangle gets at most 10.
            radius = std::clamp(item.cornerRadius * place.scale, 0.0f, std::min(hx, hy));
            break;
        case RenderShape::Circle:
            kind = VertexKind::Ellipse;
            break;
        case RenderShape::Triangle:
            kind = VertexKind::Triangle;
            break;
        default:
            break;
    }
    const float outline = std::max(item.outlineWidth, 0.0f) * place.scale;
    if (item.radialFill <= 0.0f) {
        return;
    }
    const std::uint8_t fill = ToByte(item.radialFill);
    // The quad is larger than the shape, but p0 and p1 keep the true half extents. A 100 by 50
    // pixel box has corners at ±51 and ±26 with p0 = 50 and p1 = 25, so s and t run past the
    // outline and leave room for the soft edge.
    const float ex = hx + kEdge;
    const float ey = hy + kEdge;
    const float corners[4][2] = {{-ex, -ey}, {ex, -ey}, {ex, ey}, {-ex, ey}};
    const Bytes color = ToBytes(item.color);
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = place.Map(corners[i][0], corners[i][1]);
        v[i].x = p.x;
        v[i].y = p.y;
        // Local coordinates stay unrotated; only x and y go through Map, so distances can be
        // worked out as if the shape were upright.
        v[i].s = corners[i][0];
        v[i].t = corners[i][1];
        SetColor(v[i], color);
        v[i].p0 = hx;
        v[i].p1 = hy;
        v[i].p2 = radius;
        v[i].p3 = outline;
        v[i].kind = static_cast<std::uint8_t>(kind);
        v[i].fill = fill;
    }
    AddQuad(out, kNoTexture, v);
}

void RenderBatcher::AddLine(const RenderList& list, const RenderItem& item, DrawData& out) {
    const float scale = item.space == RenderSpace::World ? list.PixelsPerUnit() : 1.0f;
    const float r1 = std::max(item.startWidth, 0.0f) * 0.5f * scale;
    const float r2 = std::max(item.endWidth, 0.0f) * 0.5f * scale;
    // One end with width and one end with opacity are enough to draw, so a line may taper to a
    // point or fade out.
    if ((r1 <= 0.0f && r2 <= 0.0f) || (item.color.a <= 0.0f && item.endColor.a <= 0.0f)) {
        return;
    }
    const Vector2 a = PointToPixel(list, item, item.position);
    const Vector2 b = PointToPixel(list, item, item.end);
    const Vector2 d = b - a;
    const float length = d.Length();
    // Local frame: t runs along the line from the start point, s across it.
    const Vector2 along = length > 0.0f ? d / length : Vector2{0.0f, 1.0f};
    // `across` is `along` turned a quarter clockwise: a line going up has along (0, 1) and across
    // (1, 0). Coinciding points take that upward direction, which avoids dividing by zero.
    const Vector2 across{along.y, -along.x};
    const float reach = std::max(r1, r2) + kEdge;
    // A half-circle cap reaches as far past the point as the line is wide to one side, so the quad
    // grows by the larger radius; flat ends need just the soft edge.
    const float cap = item.roundCaps ? reach : kEdge;
    const float corners[4][2] = {
        {-reach, -cap}, {reach, -cap}, {reach, length + cap}, {-reach, length + cap}};
    const Bytes start = ToBytes(item.color);
    const Bytes end = ToBytes(item.endColor);
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const float s = corners[i][0];
        const float t = corners[i][1];
        v[i].x = a.x + across.x * s + along.x * t;
        v[i].y = a.y + across.y * s + along.y * t;
        v[i].s = s;
        v[i].t = t;
        // The first two corners are at the start point and the last two at the end, so
        // interpolation across the quad makes the colour gradient.
        SetColor(v[i], i < 2 ? start : end);
        v[i].p0 = r1;
        v[i].p1 = r2;
        v[i].p2 = length;
        v[i].p3 = item.roundCaps ? 1.0f : 0.0f;
        v[i].kind = static_cast<std::uint8_t>(VertexKind::Capsule);
    }
    AddQuad(out, kNoTexture, v);
}

void RenderBatcher::AddImage(const RenderList& list, const RenderItem& item, DrawData& out) {
    const Placement place = Place(list, item);
    const float hx = item.size.x * 0.5f * place.scale;  // negative sizes mirror the image
    const float hy = item.size.y * 0.5f * place.scale;
    if (hx == 0.0f || hy == 0.0f || item.color.a <= 0.0f) {
        return;
    }
    // v runs down the image while pixels run up, so the bottom corners take v1 and the top corners
    // v0.
    const float u0 = item.uv.x, v0 = item.uv.y;
    const float u1 = item.uv.x + item.uv.width, v1 = item.uv.y + item.uv.height;
    const float corners[4][4] = {
        {-hx, -hy, u0, v1}, {hx, -hy, u1, v1}, {hx, hy, u1, v0}, {-hx, hy, u0, v0}};
    const Bytes color = ToBytes(item.color);
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = place.Map(corners[i][0], corners[i][1]);
        v[i].x = p.x;
        v[i].y = p.y;
        v[i].s = corners[i][2];
        v[i].t = corners[i][3];
        SetColor(v[i], color);
        v[i].kind = static_cast<std::uint8_t>(VertexKind::Image);
    }
    AddQuad(out, item.texture, v);
}

void RenderBatcher::AddText(const RenderList& list, const RenderItem& item, const Font& font,
                            DrawData& out) {
    const Placement place = Place(list, item);
    const float pixelSize = item.fontSize * place.scale;
    if (pixelSize < 1.0f || item.color.a <= 0.0f) {
        return;  // below a pixel nothing readable is left
    }
    // Scratch storage kept between items so its buffer can be reused.
    glyphs_.clear();
    TextLayout::Layout(font, list.TextOf(item),
                       {item.fontSize, item.size, item.alignH, item.alignV, item.wrap}, glyphs_);
    // Half a framebuffer pixel, in the atlas's distance units (0..1 over 255 steps).
    const float pixelsPerDistance = 128.0f / static_cast<float>(font.Spread()) / 255.0f;
    // The first factor is half a screen pixel measured in baked pixels. With a bake size of 48, a
    // spread of 8 and text 24 pixels high, it is 0.5 * 48 / 24 = 1, and the softness is 128 / 8 /
    // 255, about 0.063. Small text needs more, up to the cap of 0.5.
    const float softness = std::min(0.5f, 0.5f * font.BakeSize() / pixelSize * pixelsPerDistance);
    const Bytes color = ToBytes(item.color);
    for (const GlyphQuad& g : glyphs_) {
        const float corners[4][4] = {{g.left, g.bottom, g.u0, g.v1},
                                     {g.right, g.bottom, g.u1, g.v1},
                                     {g.right, g.top, g.u1, g.v0},
                                     {g.left, g.top, g.u0, g.v0}};
        RenderVertex v[4];
        for (int i = 0; i < 4; ++i) {
            // The layout ran in the item's own units, so its offsets are scaled to pixels here,
            // before Map rotates them.
            const Vector2 p = place.Map(corners[i][0] * place.scale, corners[i][1] * place.scale);
            v[i].x = p.x;
            v[i].y = p.y;
            v[i].s = corners[i][2];
            v[i].t = corners[i][3];
            SetColor(v[i], color);
            v[i].p0 = softness;
            v[i].kind = static_cast<std::uint8_t>(VertexKind::Text);
        }
        AddQuad(out, kFontTexture, v);
    }
}

}  // namespace engine
