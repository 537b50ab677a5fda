// Graphic — the base of what a canvas shows (Image, TextLabel): a colour and a raycast flag.
//
// Under a canvas a graphic fills its RectTransform. `raycastTarget` graphics of active objects
// take part in hit testing: the topmost one under a touch receives it (or its nearest control
// above it in the hierarchy) and blocks everything below, world included. A control's state
// transition tints its target graphic through `TransitionTint`; the render list draws
// `DrawColor()`, the colour times that tint. It never draws.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    /// Set by a control's colour transition; white when no control tints this graphic.
    Color TransitionTint() const { return tint_; }
    void SetTransitionTint(Color tint) { tint_ = tint; }
    /// `color` multiplied by the transition tint, what the render list draws.
    Color DrawColor() const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    }

    RectTransform* GetRectTransform() const;
    /// Whether a touch at this screen point would hit the graphic: a raycast target, enabled,
    /// on an active object under a canvas, and the point inside its rectangle.
    bool Raycast(Vector2 screen) const;

private:
    Color tint_ = Color::White();
};

}  // namespace engine
