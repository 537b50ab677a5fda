// PointerEventData — what a control is told about the touch that presses, drags or clicks it.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
    int fingerId = 0;
    Vector2 position;       ///< pixels, origin bottom-left
    Vector2 pressPosition;  ///< pixels, where the touch went down
    Vector2 delta;          ///< pixels moved since the last frame
};

}  // namespace engine
