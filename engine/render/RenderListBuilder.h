// RenderListBuilder — walks the loaded scenes and writes what is visible into a RenderList.
//
// Render phase. Visible means: the object is active in the hierarchy and not being destroyed,
// the component is enabled, its colour is not fully transparent and, in the world, it overlaps
// the main camera's view. World sprites, lines, particles and world text are ordered by
// sorting order, equal orders in hierarchy order (objects kept across scene loads first, then
// the objects kept across scene loads, depth first). Then each canvas (by sort order, equal ones in
// hierarchy order) adds its images and texts in hierarchy order, so later siblings draw on top; a
// canvas in world space is drawn with the canvases, over the world, not sorted into it. A
// canvas is laid out (RefreshLayout) before it is read. Without a main camera nothing of the
// world is drawn and the clear colour is black. The builder only reads components and lays
// out canvases; it never changes the scene otherwise.
#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/render/RenderList.h"

namespace engine {

class Camera;
class Canvas;
class Component;
class Font;
class GameObject;
class Runtime;
class TextureStore;

class RenderListBuilder {
public:
    /// Rebuilds `list` from the runtime's loaded scenes. `textures` resolves image names
    /// (sprites with images are skipped when it is null or the image is not valid).
    void Build(const Runtime& runtime, TextureStore* textures, RenderList& list);
    /// The font canvas texts are measured with to fit their rectangles (TextLabel::minFontSize);
    /// none (the default) draws them at their own size. Kept by the caller.
    void SetFont(const Font* font) { font_ = font; }

private:
    enum class Kind : std::uint8_t { Other, Sprite, Line, Text, Particles, Canvas, Image };
    struct Keyed {
        int order;            // sorting order
        std::uint32_t first;  // item range in staging_
        std::uint32_t count;
    };
    /// A UI rectangle on the screen: centre and size in pixels, turn in degrees.
    struct ScreenFrame {
        Vector2 center;
        Vector2 size;
        Vector2 axisX;  // unit vector along the rectangle's width
        float rotation = 0.0f;
        float pixelsPerUnit = 0.0f;
    };

    Kind KindOf(const Component& c);
    void Walk(const GameObject& object, bool underCanvas);
    void AddWorld(const Component& c, Kind kind);
    void AddCanvasTree(const GameObject& object, Canvas& canvas);
    void AddUi(const Component& c, Kind kind, const Canvas& canvas);
    bool InView(Vector2 center, float radius) const;
    bool OnScreen(const ScreenFrame& frame) const;

    // Component types seen so far and what they draw; a handful, so a linear search by the
    // type_info's address beats hashing its name.
    std::vector<std::pair<const std::type_info*, Kind>> kinds_;
    RenderList* list_ = nullptr;
    TextureStore* textures_ = nullptr;
    const Font* font_ = nullptr;
    RenderList staging_;  // world items before sorting
    std::vector<Keyed> world_;
    std::vector<Canvas*> canvases_;  // root canvases in hierarchy order
    bool haveCamera_ = false;
    Rect viewRect_;
};

}  // namespace engine
