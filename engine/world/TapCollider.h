// TapCollider — a circle or box in the world that can be tapped (a station, a map button).
//
// The UI's EventSystem (installed by the app, the harness or any canvas) hit-tests a touch that
// began outside every UI element against the enabled colliders of active objects under the
// main camera, highest `sortingOrder` first (then the
// one nearer the camera, then the later in hierarchy order), and raises `onTap` of the first
// hit when the touch ends without having moved beyond the drag threshold. The shape is
// centred on the transform's world position plus `offset`, scaled by the lossy scale; a box
// turns with the transform's z angle. It never draws.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class TapShape { Circle, Box };

class TapCollider : public Component {
public:
    TapShape shape = TapShape::Circle;
    float radius = 0.5f;       ///< world units before scale (Circle)
    Vector2 size{1.0f, 1.0f};  ///< world units before scale (Box)
    Vector2 offset{};          ///< local units, from the transform's position
    int sortingOrder = 0;      ///< higher is tested first

    /// Raised on a tap; handlers run in the Input phase.
    Event<> onTap;

    TapCollider() = default;
    /// Copies the shape; the copy starts without subscribers.
    TapCollider(const TapCollider& other);

    /// Whether the world point (x, y) lies inside the shape (edges included).
    bool ContainsWorldPoint(Vector2 world) const;
    /// Centre of the shape in world space.
    Vector3 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
