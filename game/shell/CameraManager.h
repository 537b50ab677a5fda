// CameraManager — the game's layer over the map camera: it keeps the camera inside the level's
// rectangle, glides it to a point of interest, zooms out a little when a station opens, and
// places the edge arrow (the level's station cursor) that points to the next station to buy.
//
// Panning and pinch zoom are the engine's gesture components (DragPanCamera, PinchZoomCamera),
// configured in the scene; this component only reads and writes the zoom value and reads the
// maximum zoom. "The camera" is the transform of `_camMain` (this object's when it is empty); it
// is expected to sit at z = 0, which the clamp writes.
//
// Per frame, in order:
//   Update      1. clamp: x to [xMin, xMax], then y to [yMin, yMax]; a corrected position gets
//                  z = 0, a position inside the range is left untouched;
//               2. while a move-to runs (`animRuns`) and any finger touches the screen, the
//                  move stops where it is (its tween is killed, not completed).
//   LateUpdate  the clamp once more (so what is drawn and where the cursor goes are inside the
//               bounds whatever order the gesture components ran in), then the station cursor:
//               the next station's screen point in `_safeArea`'s local space, clamped to that
//               rectangle, placed at z −1 and turned (z angle = atan2 of the unclamped point) to
//               point at the station; once the level has at least 5 open points the cursor is
//               visible exactly when the clamped point lies on the rectangle's edge (the station
//               is outside the safe area or on its border). A cursor that is a UI child of
//               `_safeArea` gets that local position; a world arrow is placed where that point
//               is on the screen, at its own depth.
//
// `MoveTo` glides x and y over 0.5 s with the default ease (out-quadratic) unless the tuning
// panel's AutoMoveCamera flag (AdminPanel::AutoMoveCamera) is off; `animRuns` is cleared only when
// a move completes. `UnZoom` raises the zoom value by up to 0.3 over 1 s, never beyond 0.25 below
// the maximum zoom.
//
// Never: pans or zooms from gestures itself, or moves the camera before the bounds clamp has seen
// it.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class PinchZoomCamera;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class Level;
class StationMetro;

class CameraManager : public engine::Component {
public:
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kUnZoomAmount = 0.3f;  ///< world units of zoom value
    static constexpr float kUnZoomSeconds = 1.0f;
    static constexpr float kUnZoomMargin = 0.25f;  ///< world units kept below the maximum zoom
    /// Open points a level needs before the cursor's visibility follows the station.
    static constexpr int kCursorMinActivePoints = 5;

    // ---- set in the scene ----------------------------------------------------------------------
    engine::Ref<engine::PinchZoomCamera> _cam;
    engine::Ref<engine::Camera> _camMain;
    /// The safe-area rectangle the cursor stays within.
    engine::Ref<engine::RectTransform> _safeArea;
    /// The station offered for purchase (the stations controller's NextToBuyStation); when
    /// empty or null, the cursor is left as it is.
    std::function<StationMetro*()> nextToBuyStation;

    // ---- state ---------------------------------------------------------------------------------
    /// True from the start of a move-to until it completes.
    bool animRuns = false;
    /// The level being played, taken from the game manager.
    Level* currentLevel = nullptr;
    /// Allowed range of the camera position, world units.
    float xMin = 0.0f;
    float xMax = 0.0f;
    float yMin = 0.0f;
    float yMax = 0.0f;

    /// Sets the allowed range from the level's rectangle and places the camera at `newPos`.
    void SetBorder(const engine::Rect& cameraRestrictionsRect, engine::Vector3 newPos);
    /// Glides the camera to `pos` (x and y; the camera keeps its z).
    void MoveTo(engine::Vector3 pos);
    /// Zooms out slightly (a station opened).
    void UnZoom();

    /// The transform the manager moves.
    engine::Transform& CameraTransform() const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Clamp();
    void PlaceCursor();
    Level* TakeLevel();

    engine::Tween move_;
};

}  // namespace game
