// Transform — position, rotation and scale of a GameObject relative to its parent.
//
// The world is 2D with depth: rotation is the Euler z angle (x and y angles are kept and
// reported but do not turn the plane); z positions add up the hierarchy. World values are
// computed on demand from the parent chain. Units: world units, degrees.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Vector3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e) { localEuler_ = e; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    /// World position.
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    /// World Euler angles (the z angles of the chain added up).
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 world);
    /// World scale, the product of the chain's scales.
    Vector3 LossyScale() const;

    /// Converts a point from this transform's local space to world space and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    GameObject& Owner() const { return *owner_; }

private:
    friend class GameObject;
    friend class Runtime;
    const Transform* ParentTransform() const;

    GameObject* owner_;
    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
