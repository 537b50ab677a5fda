/*
 * Converts points, angles and scales between an object's local space and the world by walking the
 * parent chain. Nothing is cached, so a change to a parent shows in the next query of its
 * children. Going to world space applies each level from the object up to the root; coming back
 * undoes them from the root down. The world setters store only local values, worked out against
 * the parents as they are at that moment.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Local → parent space: scale, then rotate about z, then translate. Most objects are not
// turned; for them the rotation is skipped (the same sums as with cos 0 = 1 and sin 0 = 0).
Vector3 ApplyLocal(Vector3 p, Vector3 pos, float zDegrees, Vector3 scale) {
    const float sx = p.x * scale.x;
    const float sy = p.y * scale.y;
    if (zDegrees == 0.0f) {
        return {pos.x + sx, pos.y + sy, pos.z + p.z * scale.z};
    }
    const float rad = zDegrees * kDegToRad;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    return {pos.x + sx * c - sy * s, pos.y + sx * s + sy * c, pos.z + p.z * scale.z};
}

// Undoes ApplyLocal in reverse order: translation, rotation, scale. With position (10, 0), 90
// degrees and scale 2, local (1, 0) maps to (10, 2); here the offset (0, 2) turns back to (2, 0)
// and divides to (1, 0). An axis with scale 0 yields 0 instead of a division by zero.
Vector3 InverseLocal(Vector3 p, Vector3 pos, float zDegrees, Vector3 scale) {
    const float dx = p.x - pos.x;
    const float dy = p.y - pos.y;
    auto div = [](float v, float d) { return d == 0.0f ? 0.0f : v / d; };
    if (zDegrees == 0.0f) {
        return {div(dx, scale.x), div(dy, scale.y), div(p.z - pos.z, scale.z)};
    }
    const float rad = -zDegrees * kDegToRad;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    const float rx = dx * c - dy * s;
    const float ry = dx * s + dy * c;
    return {div(rx, scale.x), div(ry, scale.y), div(p.z - pos.z, scale.z)};
}

}  // namespace

const Transform* Transform::ParentTransform() const {
    const GameObject* parent = owner_->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = ApplyLocal(local, localPosition_, localEuler_.z, localScale_);
    for (const Transform* t = ParentTransform(); t != nullptr; t = t->ParentTransform()) {
        p = ApplyLocal(p, t->localPosition_, t->localEuler_.z, t->localScale_);
    }
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = world;
    if (const Transform* parent = ParentTransform()) {
        // The recursion reaches the root first, so each level receives a point already in its
        // parent's space.
        p = parent->InverseTransformPoint(world);
    }
    return InverseLocal(p, localPosition_, localEuler_.z, localScale_);
}

Vector3 Transform::Position() const {
    const Transform* parent = ParentTransform();
    // The local position is a point in the parent's space, so this object's own rotation and scale
    // play no part.
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* parent = ParentTransform();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

Vector3 Transform::EulerAngles() const {
    Vector3 e = localEuler_;
    for (const Transform* t = ParentTransform(); t != nullptr; t = t->ParentTransform()) {
        // Only z accumulates; x and y are returned as the local values.
        e.z += t->localEuler_.z;
    }
    return e;
}

void Transform::SetEulerAngles(Vector3 world) {
    float parentZ = 0.0f;
    for (const Transform* t = ParentTransform(); t != nullptr; t = t->ParentTransform()) {
        parentZ += t->localEuler_.z;
    }
    // With parents adding up to 30 degrees, a world z of 90 is stored as 60.
    localEuler_ = {world.x, world.y, world.z - parentZ};
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = ParentTransform(); t != nullptr; t = t->ParentTransform()) {
        // Multiplied axis by axis, without regard to rotations in the chain.
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    }
    return s;
}

}  // namespace engine
