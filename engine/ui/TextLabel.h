// TextLabel — a line or block of text, in the world or on a canvas.
//
// Plain data read by the render list. On an object with a RectTransform the text is laid out
// in that rectangle (canvas units) and drawn with its canvas; otherwise it is world text
// centred on the transform, `size` giving its box in world units. `fontSize` is in the units
// of the space it lives in (canvas units or world units). It never measures or draws glyphs.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

class TextLabel : public Component {
public:
    std::string text;        ///< UTF-8
    float fontSize = 36.0f;  ///< canvas units on a canvas, world units in the world
    Color color = Color::White();
    TextAlignH horizontal = TextAlignH::Center;
    TextAlignV vertical = TextAlignV::Middle;
    int sortingOrder = 0;        ///< world text only; canvas text follows hierarchy order
    Vector2 size{4.0f, 1.0f};    ///< world text box, world units; unused under a RectTransform
    bool raycastTarget = false;  ///< on a canvas: whether the text blocks touches
};

}  // namespace engine
