// Touch — the first finger on the screen, as the game's panels read it.
//
// `HasInput` is true while the Input service lists any touch this frame; `Position` is the
// screen position of the first one (pixels, origin bottom-left) as (x, y, 0), or (0, 0, 0)
// without touches; `Phase` is its phase, or cancelled (4) without touches. On the desktop the
// engine lists the mouse's left button as a touch, so a mouse press counts as a finger there.
//
// Frame phase: valid after the Input phase of the current frame. Without an Input service there
// are no touches. No state of its own.
#pragma once

#include "engine/core/Math.h"
#include "engine/world/TouchPoint.h"

namespace engine {
class Runtime;
}

namespace game {

class Touch {
public:
    Touch() = delete;

    static bool HasInput(const engine::Runtime& runtime);
    static engine::Vector3 Position(const engine::Runtime& runtime);
    static engine::TouchPhase Phase(const engine::Runtime& runtime);
};

}  // namespace game
