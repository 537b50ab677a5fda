#include "game/shell/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenScheduler.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/PinchZoomCamera.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/Point.h"
#include "game/metro/StationMetro.h"
#include "game/progress/AdminPanel.h"
#include "game/shell/Touch.h"

namespace game {
namespace {

int CountActivePoints(const Level& level) {
    int count = 0;
    for (const LineMetro* line : level.lines) {
        if (line == nullptr) {
            continue;
        }
        for (const Point* point : line->points) {
            count += point != nullptr && point->IsActive ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

engine::Transform& CameraManager::CameraTransform() const {
    if (const engine::Camera* camera = _camMain.Get()) {
        return camera->GetTransform();
    }
    return GetTransform();
}

Level* CameraManager::TakeLevel() {
    if (currentLevel == nullptr) {
        if (const GameManager* manager = GameManager::Instance()) {
            currentLevel = manager->CurrentLevel();
        }
    }
    return currentLevel;
}

void CameraManager::Start() {
    if (const GameManager* manager = GameManager::Instance()) {
        currentLevel = manager->CurrentLevel();
    }
}

void CameraManager::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_cam);
    map.Remap(_camMain);
    map.Remap(_safeArea);
}

// ---- bounds and moves ---------------------------------------------------------------------------

void CameraManager::SetBorder(const engine::Rect& cameraRestrictionsRect, engine::Vector3 newPos) {
    xMin = cameraRestrictionsRect.x;
    xMax = cameraRestrictionsRect.x + cameraRestrictionsRect.width;
    yMin = cameraRestrictionsRect.y;
    yMax = cameraRestrictionsRect.y + cameraRestrictionsRect.height;
    CameraTransform().SetPosition(newPos);
    TakeLevel();
}

void CameraManager::Clamp() {
    engine::Transform& camera = CameraTransform();
    engine::Vector3 p = camera.Position();
    if (p.x > xMax) {
        camera.SetPosition(engine::Vector3(xMax, p.y, 0.0f));
    }
    p = camera.Position();
    if (p.x < xMin) {
        camera.SetPosition(engine::Vector3(xMin, p.y, 0.0f));
    }
    p = camera.Position();
    if (p.y > yMax) {
        camera.SetPosition(engine::Vector3(p.x, yMax, 0.0f));
    }
    p = camera.Position();
    if (p.y < yMin) {
        camera.SetPosition(engine::Vector3(p.x, yMin, 0.0f));
    }
}

void CameraManager::Update() {
    Clamp();
    if (animRuns && Touch::HasInput(GetRuntime())) {
        StopAllRoutines();
        engine::Tweens(*this).KillTweensOf(CameraTransform());
    }
}

void CameraManager::MoveTo(engine::Vector3 pos) {
    if (!AdminPanel::AutoMoveCamera()) {
        return;
    }
    animRuns = true;
    move_.Kill();  // a newer move replaces the one still running
    engine::Transform& camera = CameraTransform();
    const engine::Vector3 target(pos.x, pos.y, camera.Position().z);
    engine::Ref<CameraManager> self(this);
    move_ = engine::Tweens(*this).Move(camera, target, kMoveSeconds).OnComplete([self] {
        if (CameraManager* manager = self.Get()) {
            manager->animRuns = false;
        }
    });
}

void CameraManager::UnZoom() {
    auto prev = std::make_shared<float>(0.0f);
    engine::Ref<engine::PinchZoomCamera> zoom = _cam;
    engine::Tweens(*this)
        .Float(0.0f, kUnZoomAmount, kUnZoomSeconds,
               [prev, zoom](float v) {
                   engine::PinchZoomCamera* cam = zoom.Get();
                   if (cam == nullptr) {
                       return;
                   }
                   const float candidate = v - *prev + cam->Zoom();
                   if (candidate > cam->MaxZoom() - kUnZoomMargin) {
                       return;  // prev stays, so a later step may still fit
                   }
                   cam->SetZoom(candidate);
                   *prev = v;
               })
        .SetTarget(this);
}

// ---- station cursor --------------------------------------------------------------------------

void CameraManager::LateUpdate() {
    Clamp();
    PlaceCursor();
}

void CameraManager::PlaceCursor() {
    StationMetro* station = nextToBuyStation ? nextToBuyStation() : nullptr;
    if (station == nullptr) {
        return;
    }
    Level* level = TakeLevel();
    const engine::Camera* camera = _camMain.Get();
    const engine::RectTransform* safeArea = _safeArea.Get();
    if (level == nullptr || level->CursorStation == nullptr || camera == nullptr ||
        safeArea == nullptr) {
        return;
    }
    const engine::Vector3 screen = camera->WorldToScreenPoint(station->Position());
    engine::Vector2 p;
    if (!safeArea->ScreenPointToLocalPoint(screen.XY(), p)) {
        return;
    }
    const engine::Rect r = safeArea->LocalRect();
    const float left = r.x;
    const float right = r.x + r.width;
    const float bottom = r.y;
    const float top = r.y + r.height;
    const engine::Vector2 c(std::clamp(p.x, left, right), std::clamp(p.y, bottom, top));

    engine::GameObject& cursor = *level->CursorStation;
    engine::Transform& t = cursor.GetTransform();
    if (cursor.Parent() == &safeArea->GetGameObject()) {
        t.SetLocalPosition(engine::Vector3(c.x, c.y, -1.0f));
    } else {
        // A world arrow rather than a UI child of the safe area: it goes where the clamped
        // point is on the screen, at its own depth.
        const engine::Vector2 onScreen = safeArea->LocalPointToScreenPoint(c);
        const float depth = t.Position().z - camera->GetTransform().Position().z;
        t.SetPosition(camera->ScreenToWorldPoint(engine::Vector3(onScreen.x, onScreen.y, depth)));
    }
    const engine::Vector3 angles = t.EulerAngles();
    t.SetEulerAngles(engine::Vector3(angles.x, angles.y, std::atan2(p.y, p.x) * engine::kRadToDeg));

    if (CountActivePoints(*level) < kCursorMinActivePoints) {
        return;
    }
    cursor.SetActive(c.y == top || c.y == bottom || c.x == right || c.x == left);
}

}  // namespace game
