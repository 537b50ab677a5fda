// TextLabel — a line or block of text, in the world or on a canvas.
//
// Plain data read by the render list. On an object with a RectTransform under a canvas the
// text is laid out in that rectangle (canvas units) and drawn with the canvas in hierarchy
// order; otherwise it is world text centred on the transform, `size` giving its box in world
// units, ordered by `sortingOrder`. `fontSize` is in the units of the space it lives in.
// `color` and `raycastTarget` come from Graphic; text does not block touches by default.
// It never measures or draws glyphs.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

class TextLabel : public Graphic {
public:
    TextLabel() { raycastTarget = false; }

    std::string text;        ///< UTF-8
    float fontSize = 36.0f;  ///< canvas units on a canvas, world units in the world
    /// Canvas text only: when above 0 and below `fontSize`, a text that does not fit its
    /// rectangle at `fontSize` is drawn at the largest size down to this one that does (where
    /// the renderer has a font to measure with).
    float minFontSize = 0.0f;
    TextAlignH horizontal = TextAlignH::Center;
    TextAlignV vertical = TextAlignV::Middle;
    int sortingOrder = 0;      ///< world text only; canvas text follows hierarchy order
    Vector2 size{4.0f, 1.0f};  ///< world text box, world units; unused under a RectTransform
};

}  // namespace engine
