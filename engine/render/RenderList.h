// RenderList — what one frame draws, as plain data: no GL, no pointers into the renderer.
//
// Built in the Render phase by the RenderListBuilder from the active scene (world sprites,
// lines, particles and world text sorted by sorting order under the camera, then every UI
// canvas in sort order and hierarchy order) and read by a Renderer, which draws exactly these
// items in this order. The list is testable and benchmarkable without a GPU; it never touches
// a component after it has been built, and it never allocates once its buffers have grown.
//
// Coordinates: world items are in world units (the list's `view` says which part of the world
// the camera shows); screen items are in framebuffer pixels, origin at the bottom-left.
// `source` points at the object that produced the item; it is valid until the end of the
// frame that built the list (deferred destruction) and is only meant for tests and tools.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/TextLabel.h"

namespace engine {

class GameObject;

/// The shapes the renderer draws with anti-aliased edges, plus images and text.
enum class RenderShape : std::uint8_t {
    Rect,         ///< filled (or outlined) rectangle
    RoundedRect,  ///< rectangle with `cornerRadius`
    Circle,       ///< ellipse filling `size`; a ring when `outlineWidth` > 0
    Triangle,     ///< isosceles, apex up, base at the bottom of `size`
    Line,         ///< from `position` to `end`, widths `startWidth`/`endWidth`
    Image,        ///< texture `texture`, tinted by `color`
    Text,         ///< `TextOf(item)` laid out in the box `size` around `position`
};

enum class RenderSpace : std::uint8_t {
    World,   ///< world units, seen through the list's camera view
    Screen,  ///< framebuffer pixels, origin bottom-left (UI canvases)
};

/// Identifies an image in the TextureStore; 0 means none.
using TextureId = std::uint32_t;

struct RenderItem {
    RenderShape shape = RenderShape::Rect;
    RenderSpace space = RenderSpace::World;
    Vector2 position;           ///< centre of the shape (a line's start point)
    Vector2 size;               ///< full width and height (text: the layout box; 0 = unbounded)
    float rotation = 0.0f;      ///< degrees, counter-clockwise, about `position`
    Color color;                ///< fill colour (a line's start colour)
    Color endColor;             ///< a line's end colour
    Vector2 end;                ///< a line's end point
    float startWidth = 0.0f;    ///< a line's width at its start
    float endWidth = 0.0f;      ///< a line's width at its end
    float cornerRadius = 0.0f;  ///< RoundedRect corner radius, same units as `size`
    float outlineWidth = 0.0f;  ///< 0 = filled; otherwise the stroke width, drawn inside the edge
    bool roundCaps = false;     ///< Line only: half-circle caps past both points
    float radialFill = 1.0f;    ///< shapes: part drawn clockwise from the top, 0..1 (1 = all)
    TextureId texture = 0;      ///< Image only
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  ///< Image only: part of the texture, 0..1, v down
    float fontSize = 0.0f;            ///< Text only: height of a line, same units as `size`
    TextAlignH alignH = TextAlignH::Center;
    TextAlignV alignV = TextAlignV::Middle;
    bool wrap = false;             ///< Text only: break lines at spaces to fit `size.x`
    std::uint32_t textOffset = 0;  ///< Text only: range in the list's text pool
    std::uint32_t textLength = 0;
    int sortingOrder = 0;  ///< world items: larger draws later (on top)
    const GameObject* source = nullptr;

    bool operator==(const RenderItem&) const = default;
};

/// The part of the world the camera shows.
struct RenderView {
    Vector2 center;           ///< world position at the middle of the screen
    float halfHeight = 5.0f;  ///< world units from the middle to the top edge (orthographic size)

    bool operator==(const RenderView&) const = default;
};

class RenderList {
public:
    /// Empties the list, keeping its buffers.
    void Clear();

    /// Appends an item; text items get their string through `AddText`.
    RenderItem& Add(const RenderItem& item);
    RenderItem& AddText(const RenderItem& item, std::string_view text);

    const std::vector<RenderItem>& Items() const { return items_; }
    std::vector<RenderItem>& MutableItems() { return items_; }
    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    std::string_view TextOf(const RenderItem& item) const;

    /// Background colour the frame is cleared to (the camera's).
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    RenderView view;
    int screenWidth = 0;  ///< framebuffer pixels
    int screenHeight = 0;

    /// Pixels per world unit under `view` (0 when the screen has no height).
    float PixelsPerUnit() const;
    /// World position → framebuffer pixel (origin bottom-left).
    Vector2 WorldToPixel(Vector2 world) const;

    /// Same items, texts, view, colour and screen: a redraw would show the same picture.
    bool operator==(const RenderList& other) const;

private:
    std::vector<RenderItem> items_;
    std::string textPool_;
};

}  // namespace engine
