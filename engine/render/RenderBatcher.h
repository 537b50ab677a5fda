// RenderBatcher — turns a RenderList into vertices, 16-bit indices and as few draw batches as
// the textures allow. Pure CPU work, done in the Render phase just before a renderer submits.
//
// Every item becomes one quad in framebuffer pixels whose fragment shader works out the
// shape's signed distance (box, ellipse, capsule, triangle) or samples the text atlas or an
// image, so one shader draws everything. Shapes need no texture and join any batch; a batch
// ends only where an image or text needs a different texture than the batch has bound, or
// where 16-bit indices run out. Items keep their list order exactly. It never touches GL.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Font;
class TextureStore;

/// What the fragment shader does with a quad.
enum class VertexKind : std::uint8_t {
    Image = 0,
    Text = 1,
    Box = 2,
    Ellipse = 3,
    Capsule = 4,
    Triangle = 5
};

/// One vertex, 40 bytes, laid out as the shader's attributes.
struct RenderVertex {
    float x = 0.0f, y = 0.0f;  ///< framebuffer pixels, origin bottom-left
    float s = 0.0f, t = 0.0f;  ///< shape-local pixels (shapes) or texture coordinates
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    float p0 = 0.0f, p1 = 0.0f, p2 = 0.0f, p3 = 0.0f;  ///< shape parameters, see the shader
    std::uint8_t kind = 0;
    std::uint8_t fill = 255;  ///< radial fill of a shape, 0..255 = none..all
    std::uint8_t pad0 = 0, pad1 = 0;
};
static_assert(sizeof(RenderVertex) == 40, "the shader's attribute layout expects 40 bytes");

/// The texture a batch binds: none, the font atlas, or an image of the TextureStore.
constexpr std::uint32_t kNoTexture = 0;
constexpr std::uint32_t kFontTexture = 0xFFFFFFFFu;

struct DrawBatch {
    std::uint32_t texture = kNoTexture;  ///< kNoTexture, kFontTexture or a TextureId
    std::uint32_t firstVertex = 0;       ///< indices of this batch count from here
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct DrawData {
    std::vector<RenderVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<DrawBatch> batches;  ///< one draw call each
    int width = 0;                   ///< framebuffer pixels the vertices are in
    int height = 0;
    Color clearColor;
    std::size_t skippedItems = 0;  ///< images not Valid, text without a font

    void Clear();
};

class RenderBatcher {
public:
    /// Fills `out` from `list`. `font` and `textures` may be null: text or images are then
    /// skipped (and counted in `skippedItems`).
    void Build(const RenderList& list, const Font* font, const TextureStore* textures,
               DrawData& out);

private:
    void AddQuad(DrawData& out, std::uint32_t texture, const RenderVertex (&v)[4]);
    void AddShape(const RenderList& list, const RenderItem& item, DrawData& out);
    void AddLine(const RenderList& list, const RenderItem& item, DrawData& out);
    void AddImage(const RenderList& list, const RenderItem& item, DrawData& out);
    void AddText(const RenderList& list, const RenderItem& item, const Font& font, DrawData& out);

    std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine
