// PinchZoomCamera — zooms the orthographic camera with two fingers or the mouse wheel.
//
// Update phase. The zoom value is the camera's orthographic size (half the view height, world
// units): spreading two fingers zooms in (smaller value), pinching them zooms out, by the ratio
// of the fingers' distances; each wheel step away from the user zooms in by `wheelStep`. The
// value always stays within [minZoom, maxZoom]; the game may read and write it at any time.
// Touches that began on UI and wheel steps while the pointer is over UI are ignored. Zooming
// keeps the centre of the view where it is. The camera is `camera`, else the Camera on this
// object, else the main camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;

class PinchZoomCamera : public Component {
public:
    Ref<Camera> camera;
    float minZoom = 2.0f;    ///< world units, > 0
    float maxZoom = 20.0f;   ///< world units, >= minZoom
    float wheelStep = 0.1f;  ///< fraction of the zoom per wheel step, 0..0.9

    /// The camera's orthographic size, or 0 without a camera.
    float Zoom() const;
    /// Sets the orthographic size, clamped to [minZoom, maxZoom].
    void SetZoom(float zoom);
    float MaxZoom() const { return maxZoom; }
    float MinZoom() const { return minZoom; }

    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    Camera* TargetCamera() const;
};

}  // namespace engine
