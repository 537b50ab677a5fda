/*
 * Works out a panel's scale and anchored position from the screen's layout area, on enabling and
 * in each LateUpdate. Pixel values are first turned into canvas units, the units of the panel's
 * size and margin.
 */
#include "game/ui/FitToLayoutArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Screen.h"

namespace game {

void FitToLayoutArea::Fit() {
    auto* rect = GetComponent<engine::RectTransform>();
    const auto* canvas = GetGameObject().GetComponentInParent<engine::Canvas>();
    if (rect == nullptr || canvas == nullptr || canvas->ScaleFactor() <= 0.0f) {
        return;
    }
    const engine::Screen& screen = engine::Screen::Of(GetRuntime());
    const float units = 1.0f / canvas->ScaleFactor();  // canvas units per pixel
    const engine::Rect area = screen.LayoutArea();
    const engine::Vector2 room{area.width * units - 2.0f * margin,
                               area.height * units - 2.0f * margin};
    const engine::Vector2 size = rect->sizeDelta;
    // An 860 × 1370 panel with 1000 × 1096 of room gets min(1.16, 0.8) = 0.8. The 0.1 floor keeps
    // the scale positive when the margins use up the room.
    const float scale = size.x > 0.0f && size.y > 0.0f
                            ? std::clamp(std::min(room.x / size.x, room.y / size.y), 0.1f, 1.0f)
                            : 1.0f;
    // From the screen's centre to the area's, in canvas units.
    const engine::Vector2 offset{
        (area.x + area.width * 0.5f - static_cast<float>(screen.Width()) * 0.5f) * units,
        (area.y + area.height * 0.5f - static_cast<float>(screen.Height()) * 0.5f) * units};
    engine::Transform& t = GetTransform();
    // Written only on a change, so frames with an unchanged layout leave the transform alone.
    if (t.LocalScale().x != scale) {
        t.SetLocalScale({scale, scale, 1.0f});
    }
    if (rect->AnchoredPosition() != offset) {
        rect->SetAnchoredPosition(offset);
    }
}

}  // namespace game
