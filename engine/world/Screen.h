// Screen — the size of the drawing surface in pixels, its density and its safe area.
//
// A plain service (no frame phase): the platform backend writes it when the window or the
// page changes size; headless it stays at the portrait phone default 1080 × 1920 with the whole
// screen safe. Cameras take their aspect from it and canvases their scale. Pixels have their
// origin at the bottom-left corner, y up. It never reads the platform itself.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Runtime;

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 440.0f;

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Dots per inch; 0 when the platform does not know.
    float Dpi() const { return dpi_; }
    /// The part of the screen not covered by notches or rounded corners, in pixels.
    Rect SafeArea() const { return safeArea_; }

    /// Sets the size (at least 1 × 1 pixel) and resets the safe area to the whole screen.
    void SetSize(int width, int height);
    void SetDpi(float dpi) { dpi_ = dpi < 0.0f ? 0.0f : dpi; }
    /// Sets the safe area, clipped to the screen.
    void SetSafeArea(Rect area);

    /// The runtime's screen, or a shared default-sized one when the runtime has none.
    static const Screen& Of(const Runtime& runtime);

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float dpi_ = kDefaultDpi;
    Rect safeArea_{0.0f, 0.0f, static_cast<float>(kDefaultWidth),
                   static_cast<float>(kDefaultHeight)};
};

}  // namespace engine
