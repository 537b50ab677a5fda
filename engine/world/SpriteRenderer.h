// SpriteRenderer — a flat shape or an image drawn in the world at its object's transform.
//
// Plain data: the render list reads these fields each Render phase and draws the sprite
// centred on the transform's world position, scaled by its lossy scale and turned by its z
// angle. Higher `sortingOrder` draws on top; equal orders keep hierarchy order. A disabled
// component or an inactive object is not drawn. It never draws or loads anything itself.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class SpriteShape {
    Circle,            ///< filled circle, diameter = size.x (size.y makes it an ellipse)
    Ring,              ///< outlined circle, line `outlineWidth` wide
    Rectangle,         ///< filled axis-aligned rectangle
    RoundedRectangle,  ///< filled rectangle with corners of `cornerRadius`
    Triangle,          ///< filled isosceles triangle pointing up (+y)
    Image,             ///< the image asset named `image`, stretched to `size`
};

class SpriteRenderer : public Component {
public:
    SpriteShape shape = SpriteShape::Circle;
    std::string image;             ///< asset name, read when shape is Image
    Color color = Color::White();  ///< multiplies an image; the fill of a shape
    Vector2 size{1.0f, 1.0f};      ///< world units before the transform's scale
    int sortingOrder = 0;          ///< higher draws on top
    float cornerRadius = 0.1f;     ///< world units, RoundedRectangle only
    float outlineWidth = 0.1f;     ///< world units, Ring only

    /// World-space bounding box (ignores rotation), for culling and tests.
    Rect WorldBounds() const;
};

}  // namespace engine
