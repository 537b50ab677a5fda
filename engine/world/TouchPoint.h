// TouchPoint — one finger on the screen as the Input service reports it for the current frame.
#pragma once

#include "engine/core/Math.h"

namespace engine {

/// Phases keep the usual engine numbering: began 0, moved 1, stationary 2, ended 3, cancelled 4.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct TouchPoint {
    int fingerId = 0;       ///< stable while the finger is down; the mouse is kMouseTouchId
    Vector2 position;       ///< pixels, origin bottom-left
    Vector2 deltaPosition;  ///< pixels moved since the last frame
    Vector2 startPosition;  ///< pixels, where the finger went down
    TouchPhase phase = TouchPhase::Began;
    float maxDistance = 0.0f;  ///< pixels, farthest distance from the start so far
};

/// The finger id under which the mouse acts as a touch.
constexpr int kMouseTouchId = -1;

}  // namespace engine
