/*
 * Shortens a UI rectangle by the unsafe part of the screen's height. Apply does the work and
 * remembers the screen values it used, and LateUpdate calls it again only when they differ.
 */
#include "game/shell/SafeArea.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Screen.h"

namespace game {

void SafeArea::Start() {
    Apply();
}

void SafeArea::LateUpdate() {
    const engine::Screen& screen = engine::Screen::Of(GetRuntime());
    const engine::Vector2 size(static_cast<float>(screen.Width()),
                               static_cast<float>(screen.Height()));
    if (screen.SafeArea() != appliedSafeArea_ || size != appliedScreen_) {
        Apply();
    }
}

void SafeArea::Apply() {
    const engine::Screen& screen = engine::Screen::Of(GetRuntime());
    // Remembered before the rectangle is looked up, so an object without one does not call Apply
    // again on each frame.
    appliedSafeArea_ = screen.SafeArea();
    appliedScreen_ =
        engine::Vector2(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
    engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const float unsafePixels = static_cast<float>(screen.Height()) - screen.SafeArea().height;
    float pixelsPerUnit = 1.0f;
    if (const engine::Canvas* canvas = rect->GetCanvas()) {
        pixelsPerUnit = canvas->ScaleFactor();
    }
    // A scale of zero or less would divide by zero or make the rectangle grow.
    if (pixelsPerUnit <= 0.0f) {
        pixelsPerUnit = 1.0f;
    }
    // With a height of 2400 pixels, a safe height of 2250 and a scale of 3, the rectangle loses
    // 150 / 3 = 50 units.
    rect->sizeDelta = engine::Vector2(0.0f, -unsafePixels / pixelsPerUnit);
}

}  // namespace game
