/*
 * Finds the main camera through the registry that cameras join on enable and leave on disable, and
 * converts points between world, viewport and screen pixels. The conversions share two inverse
 * helpers, ToViewport and FromViewport, and read the screen size and camera position afresh on
 * each call.
 */
#include "engine/world/Camera.h"

#include "engine/core/Runtime.h"
#include "engine/world/ComponentRegistry.h"
#include "engine/world/Screen.h"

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

namespace {

// The screen's size in pixels, read once per conversion.
struct Pixels {
    float width;
    float height;
};

Pixels PixelsOf(const Runtime& runtime) {
    const Screen& screen = Screen::Of(runtime);
    return {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

// On a 1080 × 1920 screen with orthographicSize 5 this gives 5 × 0.5625 = 2.8125 world units. The
// height must not be zero.
float HalfWidthOn(float orthographicSize, Pixels px) {
    return orthographicSize * (px.width / px.height);
}

// Dividing by the full view size and adding 0.5 puts the camera's position at the view's centre.
// With a half width of 2.8125, a point 2.8125 right of the camera gives 2.8125 / 5.625 + 0.5 = 1,
// the right edge.
Vector3 ToViewport(Vector3 world, Vector3 p, float orthographicSize, Pixels px) {
    return {(world.x - p.x) / (2.0f * HalfWidthOn(orthographicSize, px)) + 0.5f,
            (world.y - p.y) / (2.0f * orthographicSize) + 0.5f, world.z - p.z};
}

// Exact inverse of ToViewport, z included: viewport z is a distance from the camera, so it is
// added to the camera's z. A change to one helper needs the matching change in the other.
Vector3 FromViewport(Vector3 viewport, Vector3 p, float orthographicSize, Pixels px) {
    return {p.x + (viewport.x - 0.5f) * 2.0f * HalfWidthOn(orthographicSize, px),
            p.y + (viewport.y - 0.5f) * 2.0f * orthographicSize, p.z + viewport.z};
}

}  // namespace

float Camera::PixelWidth() const {
    return PixelsOf(GetRuntime()).width;
}

float Camera::PixelHeight() const {
    return PixelsOf(GetRuntime()).height;
}

float Camera::Aspect() const {
    const Pixels px = PixelsOf(GetRuntime());
    return px.width / px.height;
}

Rect Camera::WorldViewRect() const {
    const Vector3 p = GetTransform().Position();
    const float hw = HalfWidth();
    return {p.x - hw, p.y - orthographicSize, hw * 2.0f, orthographicSize * 2.0f};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return ToViewport(world, GetTransform().Position(), orthographicSize, PixelsOf(GetRuntime()));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return FromViewport(viewport, GetTransform().Position(), orthographicSize,
                        PixelsOf(GetRuntime()));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Pixels px = PixelsOf(GetRuntime());
    const Vector3 v = ToViewport(world, GetTransform().Position(), orthographicSize, px);
    return {v.x * px.width, v.y * px.height, v.z};
}

// Pixels are first scaled to 0..1, so x = 540 on a 1080 wide screen becomes 0.5 and lands on the
// camera's x. The same size reading serves both steps, keeping them consistent.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Pixels px = PixelsOf(GetRuntime());
    return FromViewport({screen.x / px.width, screen.y / px.height, screen.z},
                        GetTransform().Position(), orthographicSize, px);
}

}  // namespace engine
