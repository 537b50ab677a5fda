/*
 * Hit testing for a graphic: the flag checks run first, then the canvas lookup, and the point is
 * tested against the rectangle last.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::Raycast(Vector2 screen) const {
    if (!raycastTarget || !IsActiveAndEnabled()) {
        return false;
    }
    const RectTransform* rt = GetRectTransform();
    return rt != nullptr && rt->GetCanvas() != nullptr && rt->ContainsScreenPoint(screen);
}

}  // namespace engine
