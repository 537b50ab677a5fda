/*
 * Holds the surface size and cuts areas out of it: SetSize resets the safe area, so SetSafeArea
 * has to follow it, and LayoutArea takes the strips off at each call.
 */
#include "engine/world/Screen.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    safeArea_ = {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
}

void Screen::SetSafeArea(Rect area) {
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    const float x0 = std::clamp(area.x, 0.0f, w);
    const float y0 = std::clamp(area.y, 0.0f, h);
    // The far edge starts from the unclamped origin: x -50 with width 200 ends at 150, not 200.
    const float x1 = std::clamp(area.x + std::max(area.width, 0.0f), x0, w);
    const float y1 = std::clamp(area.y + std::max(area.height, 0.0f), y0, h);
    safeArea_ = {x0, y0, x1 - x0, y1 - y0};
}

void Screen::SetReservedStrips(float top, float bottom) {
    reservedTop_ = std::max(top, 0.0f);
    reservedBottom_ = std::max(bottom, 0.0f);
}

Rect Screen::LayoutArea() const {
    // The bottom strip is served first: strips of 60 below and 80 above in a height of 100 become
    // 60 and 40, leaving zero.
    const float bottom = std::min(reservedBottom_, safeArea_.height);
    const float top = std::min(reservedTop_, safeArea_.height - bottom);
    return {safeArea_.x, safeArea_.y + bottom, safeArea_.width, safeArea_.height - bottom - top};
}

const Screen& Screen::Of(const Runtime& runtime) {
    static const Screen kDefault{};
    const Screen* own = runtime.GetService<Screen>();
    return own != nullptr ? *own : kDefault;
}

}  // namespace engine
