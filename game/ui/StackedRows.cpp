/*
 * Walks the children in order with a running offset that only shown rectangles advance.
 */
#include "game/ui/StackedRows.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void StackedRows::Arrange() {
    float top = 0.0f;
    for (const auto& child : GetGameObject().Children()) {
        auto* rect = child->GetComponent<engine::RectTransform>();
        if (rect == nullptr || !child->ActiveSelf()) {
            continue;
        }
        rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect->pivot = {0.5f, 1.0f};
        const engine::Vector2 at{0.0f, -top};
        if (rect->AnchoredPosition() != at) {
            rect->SetAnchoredPosition(at);
        }
        // With the defaults 120 and 20, three shown rows land at 0, -140 and -280.
        top += rowHeight + gap;
    }
}

}  // namespace game
