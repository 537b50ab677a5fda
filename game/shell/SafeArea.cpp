#include "game/shell/SafeArea.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace game {

void SafeArea::Start() {
    engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const engine::Screen& screen = engine::Screen::Of(GetRuntime());
    const float unsafePixels = static_cast<float>(screen.Height()) - screen.SafeArea().height;
    float pixelsPerUnit = 1.0f;
    if (const engine::Canvas* canvas = rect->GetCanvas()) {
        pixelsPerUnit = canvas->ScaleFactor();
    }
    if (pixelsPerUnit <= 0.0f) {
        pixelsPerUnit = 1.0f;
    }
    rect->sizeDelta = engine::Vector2(0.0f, -unsafePixels / pixelsPerUnit);
}

}  // namespace game
