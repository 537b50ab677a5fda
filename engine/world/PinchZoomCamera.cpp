/*
 * Turns finger spread and wheel movement into factors on the camera's current orthographic size,
 * then writes the product through SetZoom, which applies the limits. The camera is looked up on
 * each call, so nothing is cached between frames.
 */
#include "engine/world/PinchZoomCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Runtime.h"
#include "engine/world/Camera.h"
#include "engine/world/Input.h"

namespace engine {

void PinchZoomCamera::RemapReferences(const CloneMap& map) {
    map.Remap(camera);
}

Camera* PinchZoomCamera::TargetCamera() const {
    if (Camera* own = camera.Get()) {
        return own;
    }
    if (Camera* here = GetComponent<Camera>()) {
        return here;
    }
    return Camera::Main(GetRuntime());
}

float PinchZoomCamera::Zoom() const {
    const Camera* cam = TargetCamera();
    return cam != nullptr ? cam->orthographicSize : 0.0f;
}

void PinchZoomCamera::SetZoom(float zoom) {
    Camera* cam = TargetCamera();
    // NaN would pass through the clamp unchanged, because its comparisons are all false.
    if (cam == nullptr || std::isnan(zoom)) {
        return;
    }
    // The small floor keeps the size above zero, and raising the upper limit to it keeps the
    // clamp's bounds in order.
    const float lo = std::max(minZoom, 1e-3f);
    cam->orthographicSize = std::clamp(zoom, lo, std::max(maxZoom, lo));
}

void PinchZoomCamera::Update() {
    const Input* input = GetRuntime().GetService<Input>();
    Camera* cam = TargetCamera();
    if (input == nullptr || cam == nullptr) {
        return;
    }
    const PointerClaims* ui = input->Claims();
    std::vector<const TouchPoint*> fingers;
    for (const TouchPoint& t : input->Touches()) {
        if (t.phase != TouchPhase::Cancelled && (ui == nullptr || !ui->IsTouchOverUi(t.fingerId))) {
            fingers.push_back(&t);
        }
    }
    float zoom = cam->orthographicSize;
    if (fingers.size() >= 2) {
        const Vector2 a = fingers[0]->position;
        const Vector2 b = fingers[1]->position;
        const float now = (a - b).Length();
        // Last frame's distance is rebuilt from the deltas: fingers 100 pixels apart before and
        // 200 now halve a zoom of 10 to 5.
        const float before =
            ((a - fingers[0]->deltaPosition) - (b - fingers[1]->deltaPosition)).Length();
        if (now > 0.0f && before > 0.0f) {
            zoom *= before / now;
        }
    }
    const float wheel = input->PinchDelta();
    if (wheel != 0.0f && (ui == nullptr || !ui->IsPointerOverUi())) {
        const float step = std::clamp(wheelStep, 0.0f, 0.9f);
        // With a step of 0.1, one notch divides by 1.1 and the opposite notch multiplies by 1.1,
        // so they cancel out.
        zoom *= std::pow(1.0f + step, -wheel);
    }
    if (zoom != cam->orthographicSize) {
        SetZoom(zoom);
    }
}

}  // namespace engine
