// [SECTION] references and set-up
// [SECTION] the visible area
// [SECTION] bounds, moves and the frame
// [SECTION] station cursor
#include "game/shell/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenScheduler.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/PinchZoomCamera.h"
#include "engine/world/Screen.h"
#include "game/common/AccessOptions.h"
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

// Asks for the whole hierarchy, so a panel whose parent is switched off counts as hidden although
// its own flag may still be on.
bool Shown(const engine::RectTransform* rect) {
    return rect != nullptr && rect->GetGameObject().ActiveInHierarchy();
}

engine::Rect Around(engine::Vector2 centre, float margin) {
    return {centre.x - margin, centre.y - margin, 2.0f * margin, 2.0f * margin};
}

/// Grows `into` by `more`; an empty `into` (no width and no height) becomes `more`.
void Add(engine::Rect& into, const engine::Rect& more) {
    // Both sizes must be zero for `into` to count as empty: a rectangle with width but no height
    // is a real extent and is kept.
    const bool empty = into.width <= 0.0f && into.height <= 0.0f;
    into = empty ? more : CameraFraming::Union(into, more);
}

}  // namespace

// ---- [SECTION] references and set-up --------------------------------------------------------

engine::Transform& CameraManager::CameraTransform() const {
    if (const engine::Camera* camera = _camMain.Get()) {
        return camera->GetTransform();
    }
    return GetTransform();
}

// Fetches the level on first need and keeps it. FrameSubject reads `currentLevel` directly, so the
// methods that call Frame for a new offer, a move or the network call this first. The result is
// null while there is no game manager or it has no level.
Level* CameraManager::TakeLevel() {
    if (currentLevel == nullptr) {
        if (const GameManager* manager = GameManager::Instance()) {
            currentLevel = manager->CurrentLevel();
        }
    }
    return currentLevel;
}

// Overwrites whatever TakeLevel stored earlier, for example through a SetBorder call that came
// before Start.
void CameraManager::Start() {
    if (const GameManager* manager = GameManager::Instance()) {
        currentLevel = manager->CurrentLevel();
    }
}

// Lists the seven scene references; a new reference set in the scene needs its line here too, or a
// clone's field is not remapped.
void CameraManager::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_cam);
    map.Remap(_camMain);
    map.Remap(_safeArea);
    map.Remap(_header);
    map.Remap(_cards);
    map.Remap(_aboveCards);
    map.Remap(_offerButton);
}

// The camera's own size wins over the pinch component's value. With neither there is 0, which
// PlaceCursor has to guard against before dividing.
float CameraManager::CurrentZoom() const {
    if (const engine::Camera* camera = _camMain.Get()) {
        return camera->orthographicSize;
    }
    const engine::PinchZoomCamera* zoom = _cam.Get();
    return zoom != nullptr ? zoom->Zoom() : 0.0f;
}

// ---- [SECTION] the visible area -------------------------------------------------------------

engine::Rect CameraManager::VisibleScreenRect() const {
    const std::int64_t frame = GetRuntime().Clock().FrameCount();
    // The first caller in a frame measures and the others share the result, so the clamp, the
    // frame and the cursor agree on one area. A panel that moves later in the same frame counts
    // from the next one. The stored frame number starts at −1, which makes the first call measure.
    if (frame != visibleFrame_) {
        visible_ = MeasureVisibleScreenRect();
        visibleFrame_ = frame;
    }
    return visible_;
}

engine::Rect CameraManager::MeasureVisibleScreenRect() const {
    const engine::Screen& screen = engine::Screen::Of(GetRuntime());
    const engine::RectTransform* safeArea = _safeArea.Get();
    // The UI here is never turned, so two corners give a rectangle and one edge a line.
    engine::Rect area = screen.LayoutArea();
    if (Shown(safeArea)) {
        const engine::Vector2 low = safeArea->ScreenPointOf({0.0f, 0.0f});
        const engine::Vector2 high = safeArea->ScreenPointOf({1.0f, 1.0f});
        area = {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    // The covers can only shrink the area. With a safe area from y 0 to 1900, a header whose lower
    // edge is at 1700, cards reaching 400 and the row above them reaching 500, the map is seen
    // from 500 to 1700. A hidden cover takes nothing away.
    float top = area.YMax();
    float bottom = area.YMin();
    if (const engine::RectTransform* header = _header.Get(); Shown(header)) {
        top = std::min(top, header->ScreenPointOf({0.0f, 0.0f}).y);
    }
    if (const engine::RectTransform* cards = _cards.Get(); Shown(cards)) {
        bottom = std::max(bottom, cards->ScreenPointOf({1.0f, 1.0f}).y);
    }
    if (const engine::RectTransform* row = _aboveCards.Get(); Shown(row)) {
        bottom = std::max(bottom, row->ScreenPointOf({1.0f, 1.0f}).y);
    }
    if (top <= bottom) {
        return area;  // covered all over: a screen this small shows the map under them
    }
    return {area.x, bottom, area.width, top - bottom};
}

CameraFraming::View CameraManager::View() const {
    const engine::Screen& screen = engine::Screen::Of(GetRuntime());
    return {{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())},
            VisibleScreenRect()};
}

engine::Rect CameraManager::VisibleWorldRect() const {
    return CameraFraming::VisibleWorldRect(View(), CameraTransform().Position().XY(),
                                           CurrentZoom());
}

// The left, top and bottom get `room` and the right gets the larger of the two, all scaled. At (5,
// 3) with scale 2, room 0.8 and right 1.2, the rectangle starts at (3.4, 1.4) and is 4.0 wide and
// 3.2 high. The absolute value keeps the size positive for a station mirrored by a negative scale.
engine::Rect CameraManager::Room(const StationMetro& station, float room, float right) {
    const engine::Transform& t = station.GetTransform();
    const engine::Vector2 at = t.Position().XY();
    const float scale = std::fabs(t.LossyScale().x);
    const float each = room * scale;
    const float toRight = std::max(room, right) * scale;
    return {at.x - each, at.y - each, each + toRight, 2.0f * each};
}

engine::Rect CameraManager::OfferWorldRect() const {
    const StationMetro* offer = nextToBuyStation();
    if (offer == nullptr) {
        return {};
    }
    engine::Rect rect = Room(*offer, stationRoom, stationRoom);
    rect = {rect.x - offerMargin, rect.y - offerMargin, rect.width + 2.0f * offerMargin,
            rect.height + 2.0f * offerMargin};
    const engine::RectTransform* button = _offerButton.Get();
    const engine::Camera* camera = _camMain.Get();
    // The button lives on the screen, so its corners are turned into map points with the camera's
    // present position and zoom. Without a shown button or a camera the station's own room is the
    // whole answer.
    if (Shown(button) && camera != nullptr) {
        const engine::Rect onScreen = button->ScreenRect();
        const engine::Vector3 low =
            camera->ScreenToWorldPoint({onScreen.XMin(), onScreen.YMin(), 0.0f});
        const engine::Vector3 high =
            camera->ScreenToWorldPoint({onScreen.XMax(), onScreen.YMax(), 0.0f});
        Add(rect, {low.x - offerMargin, low.y - offerMargin, high.x - low.x + 2.0f * offerMargin,
                   high.y - low.y + 2.0f * offerMargin});
    }
    return rect;
}

CameraFraming::Subject CameraManager::FrameSubject(const engine::Rect& extra) const {
    CameraFraming::Subject subject;
    subject.offer = OfferWorldRect();
    Add(subject.offer, extra);
    // The three fallback sizes all start from the offer with `extra` already in it, so neither
    // drops out when a smaller size is chosen. They differ just in the room given to stations: the
    // marker alone, the full station, or the station with its seat counter.
    subject.markers = subject.offer;
    subject.stations = subject.offer;
    subject.full = subject.offer;
    const Level* level = currentLevel;
    if (level == nullptr) {
        return subject;
    }
    for (const LineMetro* line : level->lines) {
        if (line == nullptr) {
            continue;
        }
        for (const Point* point : line->points) {
            if (point == nullptr || !point->IsActive) {
                continue;
            }
            const StationMetro* station = point->AsStation();
            // A plain point has no smaller form, so it adds the same margin to all three sizes.
            if (station == nullptr) {
                const engine::Rect room =
                    Around(point->GetTransform().Position().XY(), pointMargin);
                Add(subject.markers, room);
                Add(subject.stations, room);
                Add(subject.full, room);
                continue;
            }
            Add(subject.markers, Room(*station, markerRoom, markerRoom));
            Add(subject.stations, Room(*station, stationRoom, stationRoom));
            Add(subject.full, Room(*station, stationRoom, counterRight));
        }
    }
    return subject;
}

// ---- [SECTION] bounds, moves and the frame --------------------------------------------------

void CameraManager::SetBorder(const engine::Rect& cameraRestrictionsRect, engine::Vector3 newPos) {
    // Turns corner and size into limits: a rectangle at (−5, −8) of 10 by 16 allows x from −5 to 5
    // and y from −8 to 8. `newPos` is taken as given; the next clamp corrects it if it lies
    // outside.
    xMin = cameraRestrictionsRect.x;
    xMax = cameraRestrictionsRect.x + cameraRestrictionsRect.width;
    yMin = cameraRestrictionsRect.y;
    yMax = cameraRestrictionsRect.y + cameraRestrictionsRect.height;
    CameraTransform().SetPosition(newPos);
    TakeLevel();
}

void CameraManager::Clamp() {
    engine::Transform& camera = CameraTransform();
    // The rule holds the visible area's centre; the camera stands this far from it.
    const engine::Vector2 off = CameraFraming::CentreOffset(View(), CurrentZoom());
    // The position is read again before each test because the step before may have moved the
    // camera; with a stale copy the y correction would bring back the old x. Example for y: with
    // yMax 8 and an offset of 1.5, a camera at 7 puts the area's centre at 8.5, so the camera goes
    // to 6.5.
    engine::Vector3 p = camera.Position();
    if (p.x + off.x > xMax) {
        camera.SetPosition(engine::Vector3(xMax - off.x, p.y, 0.0f));
    }
    p = camera.Position();
    if (p.x + off.x < xMin) {
        camera.SetPosition(engine::Vector3(xMin - off.x, p.y, 0.0f));
    }
    p = camera.Position();
    if (p.y + off.y > yMax) {
        camera.SetPosition(engine::Vector3(p.x, yMax - off.y, 0.0f));
    }
    p = camera.Position();
    if (p.y + off.y < yMin) {
        camera.SetPosition(engine::Vector3(p.x, yMin - off.y, 0.0f));
    }
}

void CameraManager::FitZoomLimitToScreen() {
    engine::PinchZoomCamera* zoom = _cam.Get();
    const engine::Screen& screen = engine::Screen::Of(GetRuntime());
    if (zoom == nullptr || maxZoomAtReference <= 0.0f || screen.Width() <= 0) {
        return;
    }
    // Example: the reference 9:16 is 0.5625 and a screen of 1080 by 2400 is 0.45, so the limit
    // grows by 1.25, from 8 to 10. A screen wider than the reference gives a factor below 1, which
    // the maximum lifts to 1.
    const float aspect = static_cast<float>(screen.Width()) / static_cast<float>(screen.Height());
    zoom->maxZoom = maxZoomAtReference * std::max(1.0f, referenceAspect / aspect);
}

// The zoom limit is renewed every frame, so a resized or turned screen needs no event of its own.
void CameraManager::Update() {
    FitZoomLimitToScreen();
    Clamp();
    if (animRuns && Touch::HasInput(GetRuntime())) {
        StopMoves();
    }
}

// Ends the position and zoom tweens of a glide where they stand. `animRuns` is not touched here;
// Frame clears it itself when it places the camera at once.
void CameraManager::StopMoves() {
    StopAllRoutines();
    engine::Tweens(*this).KillTweensOf(CameraTransform());
    zoom_.Kill();
}

void CameraManager::MoveTo(engine::Vector3 pos) {
    if (!AdminPanel::AutoMoveCamera()) {
        return;
    }
    TakeLevel();
    // A negative margin would turn the rectangle inside out, hence the lower bound of 0.
    Frame(Around(pos.XY(), std::max(pointMargin, 0.0f)), true);
}

void CameraManager::FrameNetwork(bool glide) {
    TakeLevel();
    Frame({}, glide);
}

void CameraManager::Frame(const engine::Rect& extra, bool glide) {
    if (glide && !AdminPanel::AutoMoveCamera()) {
        return;
    }
    const CameraFraming::Subject subject = FrameSubject(extra);
    if (subject.full.width <= 0.0f && subject.full.height <= 0.0f) {
        return;  // nothing open and nothing offered: nothing to frame
    }
    const engine::PinchZoomCamera* zoom = _cam.Get();
    const float now = CurrentZoom();
    CameraFraming::Limits limits;
    // Without a pinch component both limits equal the present zoom, so the shot can only move the
    // camera.
    limits.minZoom = zoom != nullptr ? zoom->MinZoom() : now;
    limits.maxZoom = zoom != nullptr ? zoom->MaxZoom() : now;
    // A larger value shows more of the map. At zoom 6 with a `frameMinZoom` of 4 the floor is 6;
    // at zoom 3 it is 4.
    limits.floorZoom = std::max(frameMinZoom, now);  // never zooms in on the player
    const CameraFraming::View view = View();
    const CameraFraming::Shot shot = CameraFraming::Frame(view, limits, subject);
    const engine::Vector3 target(shot.position.x, shot.position.y, CameraTransform().Position().z);
    // Remembered before the move begins, as the state RefitWhenTheAreaChanges later compares with
    // to tell whether the player has touched the camera since.
    framedArea_ = view.visible;
    framedPosition_ = target;
    framedZoom_ = shot.zoom;
    // With reduced motion a requested glide becomes a jump to the same shot, by the path below.
    if (glide && !AccessOptions::Of(GetRuntime()).ReducedMotion()) {
        GlideTo(target, shot.zoom);
        return;
    }
    // A glide still running would write over the new position on its next step, so it is stopped
    // first. Its completion callback will not come, so the flag is cleared by hand.
    StopMoves();
    animRuns = false;
    if (engine::PinchZoomCamera* z = _cam.Get()) {
        z->SetZoom(shot.zoom);
    }
    CameraTransform().SetPosition(target);
}

void CameraManager::GlideTo(engine::Vector3 position, float zoom) {
    animRuns = true;
    move_.Kill();  // a newer move replaces the one still running
    zoom_.Kill();
    // The callbacks hold checked references rather than plain pointers, since the tween may finish
    // after the manager or the pinch component has gone.
    engine::Ref<CameraManager> self(this);
    move_ =
        engine::Tweens(*this).Move(CameraTransform(), position, kMoveSeconds).OnComplete([self] {
            if (CameraManager* manager = self.Get()) {
                manager->animRuns = false;
            }
        });
    engine::Ref<engine::PinchZoomCamera> pinch = _cam;
    // With the zoom already right, the position tween runs alone. Otherwise both take the same
    // time, so they end together.
    if (pinch.Get() == nullptr || pinch.Get()->Zoom() == zoom) {
        return;
    }
    zoom_ = engine::Tweens(*this)
                .Float(pinch.Get()->Zoom(), zoom, kMoveSeconds,
                       [pinch](float value) {
                           if (engine::PinchZoomCamera* z = pinch.Get()) {
                               z->SetZoom(value);
                           }
                       })
                .SetTarget(this);
}

void CameraManager::UnZoom() {
    if (AccessOptions::Of(GetRuntime()).ReducedMotion()) {
        // The whole step at once, to the same limit.
        if (engine::PinchZoomCamera* cam = _cam.Get()) {
            // Example: with a maximum of 8 the limit is 7.75, so a zoom of 7.6 goes to 7.75 and
            // not to 7.9. A zoom already at or past the limit is left alone, not pulled back.
            const float limit = cam->MaxZoom() - kUnZoomMargin;
            if (cam->Zoom() < limit) {
                cam->SetZoom(std::min(cam->Zoom() + kUnZoomAmount, limit));
            }
        }
        return;
    }
    // Holds the part of the step already applied. Each tick adds just the difference to the zoom
    // of that moment, so a pinch in between is kept: with 0.10 applied, a tick at 0.13 takes 6.00
    // to 6.03. It is shared because the callback outlives this method.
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

// Runs every frame but acts once per offer. A moment without an offer does not clear the
// remembered one, so the same station coming back is not framed again.
void CameraManager::FrameOfferWhenItChanges() {
    StationMetro* offer = nextToBuyStation();
    if (offer == nullptr || offer == framedOffer_.Get()) {
        return;
    }
    // The price button follows its station in its own Update; until it shows, the frame would
    // leave it out.
    if (const engine::RectTransform* button = _offerButton.Get();
        button != nullptr && !Shown(button)) {
        return;
    }
    // Recorded only after the button check, so a frame that had to wait for the button tries again
    // next time.
    framedOffer_ = engine::Ref<StationMetro>(offer);
    TakeLevel();
    Frame({}, framedOnce_);  // the level's first offer is framed at once, later ones glide
    framedOnce_ = true;
}

// ---- [SECTION] station cursor ---------------------------------------------------------------

void CameraManager::RefitWhenTheAreaChanges() {
    // Waits for the first offer's frame and stays out of a running move, which is still on its way
    // to the remembered position.
    if (!framedOnce_ || animRuns || VisibleScreenRect() == framedArea_) {
        return;
    }
    const engine::Vector3 at = CameraTransform().Position();
    constexpr float kSame = 1e-4f;  // map units
    // The tolerance absorbs rounding. The depth is left out since the clamp may have set it to 0.
    // Once the player has panned or zoomed, the changed area is not answered with a new frame.
    if (std::fabs(at.x - framedPosition_.x) < kSame &&
        std::fabs(at.y - framedPosition_.y) < kSame &&
        std::fabs(CurrentZoom() - framedZoom_) < kSame) {
        Frame({}, false);
    }
}

// The cursor comes last because its place depends on the camera, which the steps before it may
// move.
void CameraManager::LateUpdate() {
    Clamp();
    FrameOfferWhenItChanges();
    RefitWhenTheAreaChanges();
    PlaceCursor();
}

void CameraManager::PlaceCursor() {
    StationMetro* station = nextToBuyStation();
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
    const engine::Rect area = VisibleScreenRect();
    const engine::Vector2 p = camera->WorldToScreenPoint(station->Position()).XY();
    // The zoom value is half the height seen, so a camera 1920 pixels high at zoom 6 has 160
    // pixels per unit, and an inset of 0.5 becomes 80 pixels.
    const float pixelsPerUnit =
        CurrentZoom() > 0.0f ? camera->PixelHeight() / (2.0f * CurrentZoom()) : 0.0f;
    // Capping the inset at half the area keeps the lower bound from passing the upper one, which
    // std::clamp requires. In a very small area the cursor ends up at the centre.
    const float inset = std::min(
        {std::max(cursorInset, 0.0f) * pixelsPerUnit, area.width * 0.5f, area.height * 0.5f});
    const engine::Vector2 c(std::clamp(p.x, area.XMin() + inset, area.XMax() - inset),
                            std::clamp(p.y, area.YMin() + inset, area.YMax() - inset));
    const engine::Vector2 centre = area.Center();

    engine::GameObject& cursor = *level->CursorStation;
    engine::Transform& t = cursor.GetTransform();
    if (cursor.Parent() == &safeArea->GetGameObject()) {
        engine::Vector2 local;
        // When the point cannot be converted, the cursor keeps its old place, angle and
        // visibility.
        if (!safeArea->ScreenPointToLocalPoint(c, local)) {
            return;
        }
        t.SetLocalPosition(engine::Vector3(local.x, local.y, -1.0f));
    } else {
        // A world arrow rather than a UI child of the safe area: it goes where the clamped
        // point is on the screen, at its own depth.
        const float depth = t.Position().z - camera->GetTransform().Position().z;
        t.SetPosition(camera->ScreenToWorldPoint(engine::Vector3(c.x, c.y, depth)));
    }
    const engine::Vector3 angles = t.EulerAngles();
    // Measured to the station's true point and not the clamped one, so the arrow still aims
    // correctly from a corner. A station straight to the right gives 0 degrees, one straight above
    // gives 90.
    const float angle = std::atan2(p.y - centre.y, p.x - centre.x) * engine::kRadToDeg;
    t.SetEulerAngles(engine::Vector3(angles.x, angles.y, angle));

    // Below the minimum the arrow has already been placed and turned, but whether it shows is left
    // as it was.
    if (CountActivePoints(*level) < kCursorMinActivePoints) {
        return;
    }
    // The inset plays no part here: a station inside the area but closer to its edge than the
    // inset still hides the arrow.
    const bool inside =
        p.x > area.XMin() && p.x < area.XMax() && p.y > area.YMin() && p.y < area.YMax();
    cursor.SetActive(!inside);
}

}  // namespace game
