// LineRenderer — one straight segment between two points, with a colour and width gradient.
//
// Plain data read by the render list in the Render phase. Positions are world positions when
// `useWorldSpace` is true (the default), else local to the object's transform. The width runs
// from `startWidth` at point 0 to `endWidth` at point 1, the colour likewise. It never draws.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LineRenderer : public Component {
public:
    static constexpr int kPositionCount = 2;

    bool useWorldSpace = true;
    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 0.1f;  ///< world units
    float endWidth = 0.1f;    ///< world units
    int sortingOrder = 0;     ///< higher draws on top
    bool roundCaps = false;   ///< half-circle caps at both ends

    /// Point 0 or 1; other indices are ignored (set) or give the origin (get).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    int PositionCount() const { return kPositionCount; }
    /// The point in world space, whatever `useWorldSpace` says.
    Vector3 WorldPosition(int index) const;

private:
    std::array<Vector3, kPositionCount> positions_{};
};

}  // namespace engine
