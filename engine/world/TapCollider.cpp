/*
 * Tests a world point by measuring it from the shape's centre and, for a box, turning it back into
 * the box's axes. Enabling and disabling keep the collider's entry in the component registry up to
 * date.
 */
#include "engine/world/TapCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/world/ComponentRegistry.h"

namespace engine {

TapCollider::TapCollider(const TapCollider& other)
    : Component(other),
      shape(other.shape),
      radius(other.radius),
      size(other.size),
      offset(other.offset),
      sortingOrder(other.sortingOrder) {}

void TapCollider::OnEnable() {
    ComponentRegistry<TapCollider>::Enable(*this);
}

void TapCollider::OnDisable() {
    ComponentRegistry<TapCollider>::Disable(*this);
}

Vector3 TapCollider::WorldCenter() const {
    return GetTransform().TransformPoint(Vector3(offset));
}

bool TapCollider::ContainsWorldPoint(Vector2 world) const {
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    const Vector3 centre = WorldCenter();
    const Vector2 d = world - centre.XY();
    if (shape == TapShape::Circle) {
        // The larger axis scale wins, so a circle stays round: radius 0.5 at scale (2, 1) is
        // tested as 1.
        const float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        return d.x * d.x + d.y * d.y <= r * r;
    }
    // The point turns by the opposite angle: for a box at 90 degrees, d = (0, 1) becomes local (1,
    // 0) and is compared with the half width.
    const float angle = -t.EulerAngles().z * kDegToRad;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vector2 local{d.x * c - d.y * s, d.x * s + d.y * c};
    const float hw = std::fabs(size.x * scale.x) * 0.5f;
    const float hh = std::fabs(size.y * scale.y) * 0.5f;
    return std::fabs(local.x) <= hw && std::fabs(local.y) <= hh;
}

}  // namespace engine
