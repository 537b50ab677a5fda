/*
 * Derives the box from world position and lossy scale; the absolute values keep its sides positive
 * when a negative scale mirrors the object.
 */
#include "engine/world/SpriteRenderer.h"

#include <cmath>

namespace engine {

Rect SpriteRenderer::WorldBounds() const {
    const Transform& t = GetTransform();
    const Vector3 centre = t.Position();
    const Vector3 scale = t.LossyScale();
    const float w = std::fabs(size.x * scale.x);
    const float h = std::fabs(size.y * scale.y);
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

}  // namespace engine
