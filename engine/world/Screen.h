// Screen — the size of the drawing surface in pixels, its density, its safe area, and the
// layout area: the safe area less the strips at its top and bottom that something drawn over the
// game keeps for itself (an ad banner). Canvases lay their safe-area rectangles out in the
// layout area; what draws over the game places itself in the safe area.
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

    /// Keeps `top` and `bottom` pixels of the safe area free of the game's layout (kept across
    /// size and safe-area changes; negative values count as 0).
    void SetReservedStrips(float top, float bottom);
    float ReservedTop() const { return reservedTop_; }
    float ReservedBottom() const { return reservedBottom_; }
    /// The safe area less the reserved strips; never less than zero high.
    Rect LayoutArea() const;

    /// The runtime's screen, or a shared default-sized one when the runtime has none.
    static const Screen& Of(const Runtime& runtime);

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float dpi_ = kDefaultDpi;
    Rect safeArea_{0.0f, 0.0f, static_cast<float>(kDefaultWidth),
                   static_cast<float>(kDefaultHeight)};
    float reservedTop_ = 0.0f;
    float reservedBottom_ = 0.0f;
};

}  // namespace engine
