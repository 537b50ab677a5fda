/*
 * Converts points between world, viewport and screen space for an orthographic camera, and picks
 * the runtime's main camera from the enabled ones. World to screen passes through viewport space,
 * where the view spans 0 to 1 on both axes, and the way back reverses the same two steps. Only the
 * camera's position and size enter the formulas; its rotation is not read.
 */
#include "engine/ui/Camera.h"

#include "engine/core/Runtime.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Screen.h"

namespace engine {

Camera* Camera::Main(const Runtime& runtime) {
    const auto* registry = ComponentRegistry<Camera>::Find(runtime);
    if (registry == nullptr) {
        return nullptr;
    }
    // Asked several times a frame (render list, hit tests): no copy of the registry.
    return registry->FindFirst(
        [](const Camera& camera) { return camera.isMain && camera.IsActiveAndEnabled(); });
}

void Camera::OnEnable() {
    ComponentRegistry<Camera>::Enable(*this);
}

void Camera::OnDisable() {
    ComponentRegistry<Camera>::Disable(*this);
}

float Camera::PixelWidth() const {
    return static_cast<float>(Screen::Of(GetRuntime()).Width());
}

float Camera::PixelHeight() const {
    return static_cast<float>(Screen::Of(GetRuntime()).Height());
}

float Camera::Aspect() const {
    // Both sides are already floats, so a 1080 by 1920 screen gives 0.5625 rather than an integer
    // 0.
    return PixelWidth() / PixelHeight();
}

Rect Camera::WorldViewRect() const {
    const Vector3 p = GetTransform().Position();
    const float hw = HalfWidth();
    // orthographicSize is half the view's height: with size 5 and the camera at y = 0, the
    // rectangle runs from -5 to 5.
    return {p.x - hw, p.y - orthographicSize, hw * 2.0f, orthographicSize * 2.0f};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 p = GetTransform().Position();
    // With size 5 and the camera at y = 0, world y = 2.5 gives 2.5 / 10 + 0.5 = 0.75. The returned
    // z is the distance from the camera along z, not a world coordinate.
    return {(world.x - p.x) / (2.0f * HalfWidth()) + 0.5f,
            (world.y - p.y) / (2.0f * orthographicSize) + 0.5f, world.z - p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector3 p = GetTransform().Position();
    return {p.x + (viewport.x - 0.5f) * 2.0f * HalfWidth(),
            p.y + (viewport.y - 0.5f) * 2.0f * orthographicSize, p.z + viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * PixelWidth(), v.y * PixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    // The incoming z must be a depth relative to the camera, because ViewportToWorldPoint adds the
    // camera's own z to it.
    return ViewportToWorldPoint({screen.x / PixelWidth(), screen.y / PixelHeight(), screen.z});
}

}  // namespace engine
