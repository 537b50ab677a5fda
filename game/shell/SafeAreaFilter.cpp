/*
 * Sets a UI rectangle's anchors to the fractions of the screen that its layout area spans. Fit
 * stores the area and size it worked from, and LateUpdate repeats it when either has changed.
 */
#include "game/shell/SafeAreaFilter.h"

#include "engine/ui/RectTransform.h"
#include "engine/world/Screen.h"

namespace game {

void SafeAreaFilter::Awake() {
    Fit();
}

void SafeAreaFilter::LateUpdate() {
    const engine::Screen& screen = engine::Screen::Of(GetRuntime());
    const engine::Vector2 size(static_cast<float>(screen.Width()),
                               static_cast<float>(screen.Height()));
    if (screen.LayoutArea() != fittedSafeArea_ || size != fittedScreen_) {
        Fit();
    }
}

void SafeAreaFilter::Fit() {
    const engine::Screen& screen = engine::Screen::Of(GetRuntime());
    const engine::Rect safe = screen.LayoutArea();
    const float w = static_cast<float>(screen.Width());  // at least 1 pixel
    const float h = static_cast<float>(screen.Height());
    // Stored before the early return below, so a missing rectangle does not cause a new fit on
    // each frame.
    fittedSafeArea_ = safe;
    fittedScreen_ = engine::Vector2(w, h);
    engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // On a screen of 1000 by 2000 pixels, an area at (0, 100) of 1000 by 1800 gives anchors (0,
    // 0.05) and (1, 0.95).
    rect->anchorMin = engine::Vector2(safe.x / w, safe.y / h);
    rect->anchorMax = engine::Vector2((safe.x + safe.width) / w, (safe.y + safe.height) / h);
}

}  // namespace game
