#include "game/shell/SafeAreaFilter.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace game {

void SafeAreaFilter::Awake() {
    engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const engine::Screen& screen = engine::Screen::Of(GetRuntime());
    const engine::Rect safe = screen.SafeArea();
    const float w = static_cast<float>(screen.Width());  // at least 1 pixel
    const float h = static_cast<float>(screen.Height());
    rect->anchorMin = engine::Vector2(safe.x / w, safe.y / h);
    rect->anchorMax = engine::Vector2((safe.x + safe.width) / w, (safe.y + safe.height) / h);
}

}  // namespace game
