// WebInput — the browser's touch, mouse, wheel and key events, fed to the Input service.
//
// Touches come from the canvas's HTML5 touch events with every finger (multi-touch); the
// browser's large finger identifiers become small ids, reused lowest first, as phones number
// fingers. Touch events are consumed, so the browser neither scrolls, zooms nor sends the mouse
// events it would imitate after a tap. The mouse (left button) acts as one touch, the wheel as
// pinch steps, typed characters and Backspace/Enter/Escape reach the focused input field.
// Positions are converted from CSS pixels to drawing-buffer pixels with the origin at the
// bottom-left, as Input expects. Events arrive between frames; Input applies them in the next
// frame's Input phase.
//
// Only for the web build.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

class Runtime;
class WebCanvas;
class Input;

class WebInput {
public:
    WebInput(Runtime& runtime, const WebCanvas& canvas);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    /// Fingers tracked at most; further fingers are ignored until one lifts.
    static constexpr int kMaximumFingers = 10;

    // Called by the HTML5 callbacks (public for the C callbacks only).
    void OnTouch(int eventType, const void* touchEvent);
    void OnMouse(int eventType, const void* mouseEvent);
    void OnWheel(const void* wheelEvent);
    bool OnKey(const void* keyEvent);

private:
    Input* GetInput() const;
    /// CSS client coordinates → drawing-buffer pixels, origin bottom-left.
    Vector2 ToPixels(double clientX, double clientY) const;
    int FingerFor(long identifier, bool create);
    void ReleaseFinger(int finger);

    Runtime& runtime_;
    const WebCanvas& canvas_;
    std::array<long, kMaximumFingers> fingers_{};
    std::array<bool, kMaximumFingers> used_{};
    bool mouseDown_ = false;
};

}  // namespace engine
