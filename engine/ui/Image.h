// Image — a filled shape or an image asset stretched over a UI rectangle.
//
// Plain data for the render list, drawn with its canvas in hierarchy order (later on top).
// `fillAmount` cuts the drawn part (a progress bar, a draining timer) along `fillMethod`.
// It never draws or loads anything itself.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/world/SpriteRenderer.h"

namespace engine {

enum class ImageFillMethod {
    None,        ///< the whole shape
    Horizontal,  ///< from the left edge
    Vertical,    ///< from the bottom edge
    Radial360,   ///< clockwise from the top
};

class Image : public Graphic {
public:
    SpriteShape shape = SpriteShape::Rectangle;
    std::string image;           ///< asset name, read when shape is Image
    float cornerRadius = 16.0f;  ///< canvas units, RoundedRectangle only
    float outlineWidth = 4.0f;   ///< canvas units, Ring only
    ImageFillMethod fillMethod = ImageFillMethod::None;
    float fillAmount = 1.0f;  ///< 0..1 of the shape drawn, with a fill method
};

}  // namespace engine
