// Camera — the orthographic camera that shows the world, and the conversions it offers.
//
// The camera looks along +z from its transform's world position (its rotation is not applied).
// `orthographicSize` is half the height of the view in world units; the width follows the
// aspect of the Screen service (1080 × 1920 headless). Screen points are pixels with the
// origin at the bottom-left corner, y up; their z is the distance in front of the camera
// (world z − camera z). Viewport points run 0..1 over the view. The camera reads these values
// whenever asked, so a pan or zoom made in any phase is seen at once. It never draws: the
// render list takes the view and `backgroundColor` from the main camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Runtime;

class Camera final : public Component {
public:
    float orthographicSize = 5.0f;  ///< half the view height, world units, > 0
    Color backgroundColor{0.08f, 0.09f, 0.12f, 1.0f};
    bool isMain = true;  ///< a candidate for `Main`

    /// The first enabled camera marked `isMain` on an active object (in the order they were
    /// enabled), or nullptr. Valid until that camera is disabled or destroyed.
    static Camera* Main(const Runtime& runtime);

    float PixelWidth() const;
    float PixelHeight() const;
    /// Width over height of the screen.
    float Aspect() const;
    /// Half the view width, world units.
    float HalfWidth() const { return orthographicSize * Aspect(); }
    /// The part of the z = 0 plane in view, world units.
    Rect WorldViewRect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
