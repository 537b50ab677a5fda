// CameraManager — the game's layer over the map camera: it keeps the camera inside the level's
// rectangle, frames the open network and the station on offer, glides the camera to a point of
// interest, zooms out a little when a station opens, and places the edge arrow (the level's
// station cursor) that points to the next station to buy.
//
// The map is seen through the visible area: the safe area between the header's band at the top
// and the upgrade cards at the bottom (`_header`, `_cards`; the whole safe area without them),
// and above the row of the cards' rewarded-ad alternatives where there is one (`_aboveCards`).
// Every rule below works on that area, not on the whole screen.
//
// Panning and pinch zoom are the engine's gesture components (DragPanCamera, PinchZoomCamera),
// configured in the scene; this component only reads and writes the zoom value and reads the
// zoom limits. "The camera" is the transform of `_camMain` (this object's when it is empty); it
// is expected to sit at z = 0, which the clamp writes.
//
// Per frame, in order:
//   Update      0. the zoom limit follows the screen's shape (`maxZoomAtReference`);
//               1. clamp: the visible area's centre to x in [xMin, xMax], then to y in
//                  [yMin, yMax]; a corrected position gets z = 0, a position inside the range is
//                  left untouched (without header and cards the centre is the camera's position);
//               2. while a move runs (`animRuns`) and any finger touches the screen, the move
//                  stops where it is (its tweens are killed, not completed).
//   LateUpdate  the clamp once more (so what is drawn and where the cursor goes are inside the
//               bounds whatever order the gesture components ran in); then, when the station on
//               offer has changed (the level started, or a purchase chose the next one), the
//               frame: at once the first time, as a glide afterwards (and at once again when the
//               visible area changes under a frame the player has left alone); then the station
//               cursor:
//               the station's screen point clamped into the visible area (kept `cursorInset`
//               from its edges), turned (z angle = atan2 of the station's point seen from the
//               area's centre) to point at it; once the level has at least 5 open points the
//               cursor is visible exactly when the station lies outside the visible area or on
//               its border. A cursor that is a UI child of `_safeArea` gets that local position
//               (z −1); a world arrow is placed where that point is on the screen, at its own
//               depth.
//
// The frame (`FrameNetwork`, and `MoveTo` with its point added) holds every open point of the
// level — a station with its room and seat counter, a plain point with `pointMargin` — plus the
// station on offer and its price button (`_offerButton`). It zooms out as far as that needs and
// never in (nor closer than `frameMinZoom`), within the zoom limits, and centres it in the visible
// area. When the network does not fit even at the maximum zoom, the outer seat counters go first,
// then the far stations; the offer and its price always stay wholly inside (CameraFraming).
//
// `MoveTo` and the glides after a purchase take 0.5 s with the default ease (out-quadratic) and
// do nothing while the tuning panel's AutoMoveCamera flag (AdminPanel::AutoMoveCamera) is off;
// `animRuns` is cleared only when a move completes. `UnZoom` raises the zoom value by up to 0.3
// over 1 s, never beyond 0.25 below the maximum zoom.
//
// Never: pans or zooms from gestures itself, or moves the camera before the bounds clamp has seen
// it.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/common/Hook.h"
#include "game/shell/CameraFraming.h"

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
    /// The safe-area rectangle; the cursor, when it is a UI element, is its child.
    engine::Ref<engine::RectTransform> _safeArea;
    /// What covers the map at the top (the header's band) and at the bottom (the upgrade cards).
    engine::Ref<engine::RectTransform> _header;
    engine::Ref<engine::RectTransform> _cards;
    /// Optional: a row over the cards that covers the map too (their rewarded-ad
    /// alternatives); the map is seen above it.
    engine::Ref<engine::RectTransform> _aboveCards;
    /// The price button over the station on offer, framed with it while it is shown.
    engine::Ref<engine::RectTransform> _offerButton;
    /// The station offered for purchase (the stations controller's NextToBuyStation); while it
    /// answers nullptr (also with nothing connected), the cursor is left as it is and nothing is
    /// framed.
    Hook<StationMetro*()> nextToBuyStation;
    /// Room a framed station keeps around its centre, map units at the station's scale 1: its
    /// marker and interchange ring (`stationRoom` each way) and, on the right, its seat counter
    /// (`counterRight`).
    float stationRoom = 0.8f;
    float counterRight = 0.8f;
    /// The least room a station keeps when not all of them fit: its marker alone.
    float markerRoom = 0.4f;
    /// Room around a framed plain point, map units.
    float pointMargin = 0.3f;
    /// Room kept around the offer and its price, so they never touch the visible area's edges.
    float offerMargin = 0.0f;
    /// How far the player may zoom out, given as the zoom limit of a screen of
    /// `referenceAspect` (width over height); a narrower screen gets a higher limit, so that it
    /// sees as much of the map's width. 0: the pinch component's own limit stands.
    float maxZoomAtReference = 0.0f;
    float referenceAspect = 9.0f / 16.0f;
    /// The frame zooms in no closer than this zoom value; 0: only the zoom limits.
    float frameMinZoom = 0.0f;
    /// Map units kept between the cursor's centre and the visible area's edges.
    float cursorInset = 0.0f;

    // ---- state ---------------------------------------------------------------------------------
    /// True from the start of a move-to until it completes.
    bool animRuns = false;
    /// The level being played, taken from the game manager.
    Level* currentLevel = nullptr;
    /// Allowed range of the visible area's centre, world units.
    float xMin = 0.0f;
    float xMax = 0.0f;
    float yMin = 0.0f;
    float yMax = 0.0f;

    /// Sets the allowed range from the level's rectangle and places the camera at `newPos`.
    void SetBorder(const engine::Rect& cameraRestrictionsRect, engine::Vector3 newPos);
    /// Glides the camera to frame the network with `pos` (x and y; the camera keeps its z).
    void MoveTo(engine::Vector3 pos);
    /// Zooms out slightly (a station opened).
    void UnZoom();
    /// Frames the open network and the offer: at once, or as a glide (skipped while the tuning
    /// panel has turned camera moves off).
    void FrameNetwork(bool glide);

    /// The part of the screen the map is seen through, pixels (origin bottom-left); measured
    /// once a frame.
    engine::Rect VisibleScreenRect() const;
    /// The part of the map inside the visible area now.
    engine::Rect VisibleWorldRect() const;
    /// What a frame holds now: every open point with its room, the offer and its price, and
    /// `extra` (a point a move asked for; may be empty).
    CameraFraming::Subject FrameSubject(const engine::Rect& extra = {}) const;
    /// The station on offer with its marker's room and its price button; empty without one.
    engine::Rect OfferWorldRect() const;

    /// The transform the manager moves.
    engine::Transform& CameraTransform() const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Clamp();
    void FitZoomLimitToScreen();
    void PlaceCursor();
    void FrameOfferWhenItChanges();
    /// Frames the network with `extra` (may be empty) and moves there at once or by a glide.
    void Frame(const engine::Rect& extra, bool glide);
    void GlideTo(engine::Vector3 position, float zoom);
    void StopMoves();
    Level* TakeLevel();
    CameraFraming::View View() const;
    float CurrentZoom() const;
    /// `room` each way around a station, at its position and scale, and on its right
    /// `right` (at least `room`).
    static engine::Rect Room(const StationMetro& station, float room, float right);

    engine::Rect MeasureVisibleScreenRect() const;

    engine::Tween move_;
    engine::Tween zoom_;
    /// Frames again at once when the visible area has changed under a frame the player has
    /// left alone (the header settling into a notch after the first frame, a resized window).
    void RefitWhenTheAreaChanges();

    mutable engine::Rect visible_;
    mutable std::int64_t visibleFrame_ = -1;
    /// The visible area and the camera of the last frame.
    engine::Rect framedArea_;
    engine::Vector3 framedPosition_;
    float framedZoom_ = 0.0f;
    engine::Ref<StationMetro> framedOffer_;
    bool framedOnce_ = false;
};

}  // namespace game
