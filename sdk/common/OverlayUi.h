// OverlayUi — builds the UI an outside-service stand-in draws over the game: its own canvas on
// top of every canvas of the game, and the panels, pictures, captions and buttons on it.
//
// What it is for: the ad network's house ads and the consent service's dialogs are screens of
// their own that no game canvas may cover. Each service makes one canvas with `CreateCanvas`
// (a root object kept across scene loads, sorted above the game's canvases) and fills it with
// these helpers. Units are canvas units of the 1080 × 1920 reference canvas.
//
// Frame phase: none; it only creates objects. It never keeps references to what it made.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/SpriteRenderer.h"

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
}  // namespace engine

namespace sdkcommon {

/// Where a rectangle sits in its parent: anchors and pivot as fractions, position and size in
/// canvas units.
struct RectPlacement {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{};
    engine::Vector2 size{100.0f, 100.0f};

    /// Anchored at one point of the parent (its pivot there too).
    static RectPlacement At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
    /// Over the whole parent.
    static RectPlacement Stretch();
};

class OverlayUi {
public:
    explicit OverlayUi(engine::Runtime& runtime) : rt_(runtime) {}

    /// A root object with an overlay canvas at `sortingOrder`, kept across scene loads.
    engine::Canvas* CreateCanvas(const std::string& name, int sortingOrder) const;
    engine::RectTransform* Rect(engine::GameObject* parent, const std::string& name,
                                const RectPlacement& placement) const;
    /// A filled rectangle (a panel, a backdrop); it takes the touches that land on it.
    engine::Image* Panel(engine::GameObject* parent, const std::string& name,
                         const RectPlacement& placement, engine::Color color,
                         engine::SpriteShape shape = engine::SpriteShape::Rectangle,
                         float cornerRadius = 0.0f) const;
    /// A caption over its rectangle; it lets touches through.
    engine::TextLabel* Text(engine::GameObject* parent, const std::string& name,
                            const RectPlacement& placement, const std::string& text, float fontSize,
                            engine::Color color,
                            engine::TextAlignH align = engine::TextAlignH::Center) const;
    /// A rounded button with a centred caption (its child "Label").
    engine::Button* Button(engine::GameObject* parent, const std::string& name,
                           const RectPlacement& placement, const std::string& caption,
                           float fontSize, engine::Color fill, engine::Color textColor) const;

private:
    engine::Runtime& rt_;
};

}  // namespace sdkcommon
