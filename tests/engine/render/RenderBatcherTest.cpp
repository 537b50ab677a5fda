// How a render list becomes vertices and draw calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/render/Font.h"
#include "engine/render/RenderBatcher.h"
#include "engine/render/RenderList.h"
#include "engine/render/TextureStore.h"
#include "tests/engine/render/TestFont.h"

namespace engine {
namespace {

// Builds small render lists and checks the vertices, indices and batches that RenderBatcher makes
// of them. Shape, ImageItem and TextItem produce items that would be drawn, and each test changes
// just what it is about; the fixture holds the list and two textures, and Batch turns the list
// into DrawData with a new batcher each time. Vertices are read four at a time, since every item
// checked here becomes quads.
RenderItem Shape(RenderShape shape, Vector2 at, Vector2 size,
                 RenderSpace space = RenderSpace::Screen) {
    RenderItem item;
    item.shape = shape;
    item.space = space;
    item.position = at;
    item.size = size;
    return item;
}

RenderItem ImageItem(TextureId texture) {
    RenderItem item = Shape(RenderShape::Image, {50.0f, 50.0f}, {20.0f, 20.0f});
    item.texture = texture;
    return item;
}

RenderItem TextItem() {
    RenderItem item = Shape(RenderShape::Text, {50.0f, 50.0f}, {200.0f, 40.0f});
    item.fontSize = 20.0f;
    return item;
}

// The smallest upright box around one quad.
struct Bounds {
    float minX, minY, maxX, maxY;
};

// Quad n owns vertices 4n to 4n + 3. Taking the smallest and largest values makes the result
// independent of the order of the corners.
Bounds QuadBounds(const DrawData& d, std::size_t quad) {
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t i = quad * 4; i < quad * 4 + 4; ++i) {
        b.minX = std::min(b.minX, d.vertices[i].x);
        b.minY = std::min(b.minY, d.vertices[i].y);
        b.maxX = std::max(b.maxX, d.vertices[i].x);
        b.maxY = std::max(b.maxY, d.vertices[i].y);
    }
    return b;
}

// The list has a 540 by 960 screen, and the two textures have the same size but different ids, so
// only the id can split a batch.
class RenderBatcherTest : public ::testing::Test {
protected:
    RenderBatcherTest() {
        list_.screenWidth = 540;
        list_.screenHeight = 960;
        a_ = textures_.Add("a", Bitmap(4, 4));
        b_ = textures_.Add("b", Bitmap(4, 4));
    }

    // Adds one item for a letter, so that a list can be written as a string such as "stsas"; other
    // letters add nothing.
    void Add(char c) {
        switch (c) {
            case 's':
                list_.Add(Shape(RenderShape::Circle, {10.0f, 10.0f}, {8.0f, 8.0f}));
                break;
            case 'a':
                list_.Add(ImageItem(a_));
                break;
            case 'b':
                list_.Add(ImageItem(b_));
                break;
            case 't':
                list_.AddText(TextItem(), "Hi");
                break;
        }
    }

    DrawData Batch() {
        DrawData out;
        RenderBatcher().Build(list_, &TestFont(), &textures_, out);
        return out;
    }

    RenderList list_;
    TextureStore textures_;
    TextureId a_ = 0;
    TextureId b_ = 0;
};

// Shapes need no texture, so they never end a batch; a batch ends where a texture changes.
TEST_F(RenderBatcherTest, BatchesBreakOnlyWhereTheTextureChanges) {
    struct Case {
        const char* items;  // s shape, a / b image textures, t text
        int drawCalls;
    };
    // In "stsas" the first shape joins the text after it, the next shape stays with them, and the
    // image starts a second batch that takes the last shape: 2 calls. In "sat" the shape goes with
    // the image, then the text needs the font's atlas: also 2.
    for (const Case& c :
         {Case{"ssss", 1}, Case{"sasas", 1}, Case{"tstst", 1}, Case{"sat", 2}, Case{"atat", 4},
          Case{"aabb", 2}, Case{"abab", 4}, Case{"stsas", 2}, Case{"", 0}}) {
        list_.Clear();
        for (const char* p = c.items; *p != '\0'; ++p) {
            Add(*p);
        }
        const DrawData d = Batch();
        EXPECT_EQ(static_cast<int>(d.batches.size()), c.drawCalls) << c.items;
        // The batches must cover the index buffer without gaps or overlaps: each starts where the
        // last one ended, and the counts add up to the whole.
        std::uint32_t indices = 0;
        for (const DrawBatch& batch : d.batches) {
            EXPECT_EQ(batch.firstIndex, indices) << c.items;
            indices += batch.indexCount;
        }
        EXPECT_EQ(indices, d.indices.size()) << c.items;
    }
}

TEST_F(RenderBatcherTest, ABatchNeverOutgrowsSixteenBitIndices) {
    for (int i = 0; i < 20000; ++i) {  // 80,000 vertices
        Add('s');
    }
    const DrawData d = Batch();
    // 65,536 vertices are 16,384 whole quads, so the first batch takes those and the second the
    // other 3,616.
    ASSERT_EQ(d.batches.size(), 2u);
    for (const DrawBatch& batch : d.batches) {
        std::uint32_t top = 0;
        for (std::uint32_t i = 0; i < batch.indexCount; ++i) {
            top = std::max<std::uint32_t>(top, d.indices[batch.firstIndex + i]);
        }
        // Indices count from the batch's own first vertex, which is what keeps them within 16
        // bits; the sum must still lie inside the vertex buffer.
        EXPECT_LT(batch.firstVertex + top, d.vertices.size());
        EXPECT_LE(top, 65535u);
    }
    EXPECT_EQ(d.batches[1].firstVertex, 65536u);
}

TEST_F(RenderBatcherTest, ItemsWhoseResourceIsMissingAreSkippedAndCounted) {
    list_.Add(ImageItem(999));  // no such texture
    list_.Add(ImageItem(a_));
    list_.AddText(TextItem(), "Hi");
    DrawData d;
    // Without a font the text is skipped, along with the unknown texture; the one good image
    // leaves 4 vertices.
    RenderBatcher().Build(list_, nullptr, &textures_, d);
    EXPECT_EQ(d.skippedItems, 2u);
    EXPECT_EQ(d.vertices.size(), 4u);
    // Without textures both images are skipped and the text is drawn. The same DrawData is used
    // again, so a count still at 2 and not 4 shows that Build starts over.
    RenderBatcher().Build(list_, &TestFont(), nullptr, d);
    EXPECT_EQ(d.skippedItems, 2u);
}

TEST_F(RenderBatcherTest, WorldShapesLandWhereTheViewPutsThem) {
    list_.view = {{1.0f, 1.0f}, 5.0f};  // 96 pixels per unit, (1, 1) at the centre (270, 480)
    list_.Add(Shape(RenderShape::Rect, {2.0f, 1.0f}, {0.5f, 0.25f}, RenderSpace::World));
    list_.Add(Shape(RenderShape::Rect, {270.0f, 100.0f}, {10.0f, 10.0f}, RenderSpace::Screen));
    const DrawData d = Batch();
    ASSERT_EQ(d.vertices.size(), 8u);
    const Bounds world = QuadBounds(d, 0);  // one pixel of soft edge on every side
    // The view shows 5 units above and below its centre, so 960 / 10 = 96 pixels per unit. x = 2
    // is one unit right of the centre, 270 + 96 = 366, and half the width is 0.25 * 96 = 24.
    EXPECT_NEAR(world.minX, 366.0f - 24.0f - 1.0f, 1e-3f);
    EXPECT_NEAR(world.maxX, 366.0f + 24.0f + 1.0f, 1e-3f);
    EXPECT_NEAR(world.minY, 480.0f - 12.0f - 1.0f, 1e-3f);
    EXPECT_NEAR(world.maxY, 480.0f + 12.0f + 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(d.vertices[0].p0, 24.0f);  // half size in pixels for the shader
    EXPECT_FLOAT_EQ(d.vertices[0].p1, 12.0f);
    const Bounds screen = QuadBounds(d, 1);
    // A screen item ignores the view: 270 - 5 - 1 = 264 and 100 + 5 + 1 = 106, with the same soft
    // edge.
    EXPECT_NEAR(screen.minX, 264.0f, 1e-3f);
    EXPECT_NEAR(screen.maxY, 106.0f, 1e-3f);
}

TEST_F(RenderBatcherTest, ShapeParametersReachTheShader) {
    RenderItem rounded = Shape(RenderShape::RoundedRect, {100.0f, 100.0f}, {40.0f, 20.0f});
    rounded.cornerRadius = 50.0f;  // more than fits: clamped to the half height
    rounded.color = {1.0f, 0.5f, 0.0f, 0.25f};
    RenderItem ring = Shape(RenderShape::Circle, {100.0f, 100.0f}, {30.0f, 30.0f});
    ring.outlineWidth = 3.0f;
    ring.radialFill = 0.5f;
    RenderItem turned = Shape(RenderShape::Triangle, {100.0f, 100.0f}, {20.0f, 20.0f});
    turned.rotation = 90.0f;
    RenderItem line = Shape(RenderShape::Line, {0.0f, 0.0f}, {});
    line.end = {30.0f, 40.0f};
    line.startWidth = 4.0f;
    line.endWidth = 2.0f;
    line.roundCaps = true;
    line.color = {1.0f, 0.0f, 0.0f, 1.0f};
    line.endColor = {0.0f, 0.0f, 1.0f, 1.0f};
    for (const RenderItem& item : {rounded, ring, turned, line}) {
        list_.Add(item);
    }
    const DrawData d = Batch();
    ASSERT_EQ(d.vertices.size(), 16u);
    const RenderVertex& r = d.vertices[0];
    EXPECT_EQ(r.kind, static_cast<std::uint8_t>(VertexKind::Box));
    // The radius of 50 is cut to 10, half of the height of 20.
    EXPECT_FLOAT_EQ(r.p2, 10.0f);
    // Colours are rounded to the nearest byte, not cut off: 0.5 * 255 = 127.5 becomes 128, and
    // 0.25 * 255 = 63.75 becomes 64.
    EXPECT_EQ((std::array<int, 4>{r.r, r.g, r.b, r.a}), (std::array<int, 4>{255, 128, 0, 64}));
    const RenderVertex& c = d.vertices[4];
    EXPECT_EQ(c.kind, static_cast<std::uint8_t>(VertexKind::Ellipse));
    EXPECT_FLOAT_EQ(c.p3, 3.0f);
    // The fill is packed into a byte in the same way, so half a circle is 128.
    EXPECT_EQ(c.fill, 128);
    // A quarter turn: the triangle's local +x corner now lies above its centre.
    const RenderVertex& t = d.vertices[9];  // local corner (+, -)
    // Half the size plus the soft edge is 11, so the corner starts at (11, -11) from the centre;
    // turning it 90 degrees anticlockwise gives (11, 11).
    EXPECT_NEAR(t.x, 100.0f + 11.0f, 1e-3f);
    EXPECT_NEAR(t.y, 100.0f + 11.0f, 1e-3f);
    // The line's quad runs along the segment and reaches past both ends by the cap.
    const RenderVertex* l = &d.vertices[12];
    EXPECT_EQ(l[0].kind, static_cast<std::uint8_t>(VertexKind::Capsule));
    // Half the start width and half the end width, then the length: a segment from (0, 0) to (30,
    // 40) is 50 long. The last value is 1 for round caps.
    EXPECT_FLOAT_EQ(l[0].p0, 2.0f);
    EXPECT_FLOAT_EQ(l[0].p1, 1.0f);
    EXPECT_FLOAT_EQ(l[0].p2, 50.0f);
    EXPECT_FLOAT_EQ(l[0].p3, 1.0f);
    // The quad reaches 3 past each end: 2 for half the start width and 1 of soft edge. The far end
    // gets the same 3, although half its own width is only 1.
    EXPECT_FLOAT_EQ(l[0].t, -3.0f);
    EXPECT_FLOAT_EQ(l[2].t, 53.0f);
    EXPECT_EQ(l[0].b, 0);
    EXPECT_EQ(l[2].b, 255);  // the end colour at the far end
}

TEST_F(RenderBatcherTest, TextBecomesOneQuadPerVisibleGlyph) {
    list_.AddText(TextItem(), "A B");
    const DrawData d = Batch();
    EXPECT_EQ(d.vertices.size(), 8u);  // the space draws nothing
    ASSERT_EQ(d.batches.size(), 1u);
    EXPECT_EQ(d.batches[0].texture, kFontTexture);
    EXPECT_EQ(d.vertices[0].kind, static_cast<std::uint8_t>(VertexKind::Text));
    EXPECT_GT(d.vertices[0].p0, 0.0f);  // the edge softness
    EXPECT_LE(d.vertices[0].p0, 0.5f);
    // The space still moves the second glyph along, far enough that the two quads don't touch.
    EXPECT_LT(QuadBounds(d, 0).maxX, QuadBounds(d, 1).minX);  // A before B
}

TEST_F(RenderBatcherTest, InvisibleItemsMakeNoVertices) {
    // Each item has just one reason to be left out: a fully clear colour, no width, a line with
    // length but its default widths, and a circle with none of its fill. The empty text added last
    // has no glyphs.
    RenderItem clear = Shape(RenderShape::Rect, {10.0f, 10.0f}, {5.0f, 5.0f});
    clear.color = Color::Clear();
    RenderItem flat = Shape(RenderShape::Circle, {10.0f, 10.0f}, {0.0f, 5.0f});
    RenderItem thin = Shape(RenderShape::Line, {}, {});
    thin.end = {5.0f, 5.0f};
    RenderItem unfilled = Shape(RenderShape::Circle, {10.0f, 10.0f}, {5.0f, 5.0f});
    unfilled.radialFill = 0.0f;
    for (const RenderItem& item : {clear, flat, thin, unfilled}) {
        list_.Add(item);
    }
    list_.AddText(TextItem(), "");
    EXPECT_TRUE(Batch().vertices.empty());
}

}  // namespace
}  // namespace engine
