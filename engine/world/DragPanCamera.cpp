/*
 * Moves a camera against the drag of the fingers that are not on the UI. Each Update averages the
 * fingers' current and previous positions, converts both centres to world points and shifts the
 * camera by their difference.
 */
#include "engine/world/DragPanCamera.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Runtime.h"
#include "engine/world/Camera.h"
#include "engine/world/Input.h"

namespace engine {

void DragPanCamera::RemapReferences(const CloneMap& map) {
    map.Remap(camera);
}

Camera* DragPanCamera::TargetCamera() const {
    if (Camera* own = camera.Get()) {
        return own;
    }
    if (Camera* here = GetComponent<Camera>()) {
        return here;
    }
    return Camera::Main(GetRuntime());
}

void DragPanCamera::Update() {
    const Input* input = GetRuntime().GetService<Input>();
    Camera* cam = TargetCamera();
    if (input == nullptr || cam == nullptr) {
        return;
    }
    const PointerClaims* ui = input->Claims();
    Vector2 now{};
    Vector2 before{};
    int count = 0;
    for (const TouchPoint& t : input->Touches()) {
        // A finger that has just gone down is left out until the next frame. Both centres are
        // averaged over the same fingers, so one joining or leaving does not make the map jump.
        if (t.phase == TouchPhase::Cancelled || t.phase == TouchPhase::Began ||
            (ui != nullptr && ui->IsTouchOverUi(t.fingerId))) {
            continue;
        }
        now = now + t.position;
        before = before + (t.position - t.deltaPosition);
        ++count;
    }
    if (count == 0) {
        return;
    }
    now = now / static_cast<float>(count);
    before = before / static_cast<float>(count);
    if (now == before) {
        return;
    }
    // Both points are taken before the camera moves, so its position cancels out in b − a and only
    // the drag distance is left.
    const Vector3 a = cam->ScreenToWorldPoint({before.x, before.y, 0.0f});
    const Vector3 b = cam->ScreenToWorldPoint({now.x, now.y, 0.0f});
    Transform& t = cam->GetTransform();
    const Vector3 p = t.Position();
    t.SetPosition({p.x - (b.x - a.x), p.y - (b.y - a.y), p.z});
}

}  // namespace engine
