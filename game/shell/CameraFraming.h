// CameraFraming — where the map camera has to stand and how far out it has to zoom so that a
// part of the map shows inside the part of the screen the map is seen through (between the
// header and the upgrade cards), not merely somewhere on the screen.
//
// Plain arithmetic, no state. Screen points are pixels, origin bottom-left; world values are map
// units; the zoom is the orthographic size (half the view height). The camera shows
// `screen.y / (2 · zoom)` pixels per map unit, centred on its position.
//
// `Frame` zooms out just enough for the whole subject to fit the visible area (never in closer
// than `floorZoom`, always within the zoom limits) and centres it there. Where the subject does
// not fit even at the maximum zoom, it gives up the least: first the room of the outer seat
// counters, then the room around the outer stations (their markers stay inside), then the far
// stations — the station on offer and its price always stay wholly inside — keeping the view as
// close to the stations' middle as that allows. Each axis is settled on its own.
#pragma once

#include "engine/core/Math.h"

namespace game {

class CameraFraming {
public:
    /// The screen and the part of it the map is seen through, pixels.
    struct View {
        engine::Vector2 screen;
        engine::Rect visible;
    };
    struct Limits {
        float minZoom = 0.0f;
        float maxZoom = 0.0f;
        /// The frame zooms in no closer than this.
        float floorZoom = 0.0f;
    };
    struct Shot {
        engine::Vector2 position;  ///< camera position, map units
        float zoom = 0.0f;
        bool fits = false;  ///< all of the subject is inside the visible area
    };

    /// Map units from the camera position to the centre of the visible area at `zoom`.
    static engine::Vector2 CentreOffset(const View& view, float zoom);
    /// The part of the map inside the visible area for a camera at `position` and `zoom`.
    static engine::Rect VisibleWorldRect(const View& view, engine::Vector2 position, float zoom);
    /// What to frame, map units; each rectangle holds the next.
    struct Subject {
        engine::Rect full;      ///< every open point with all its room (seat counters too)
        engine::Rect stations;  ///< the open points with their rings, and the offer
        engine::Rect markers;   ///< the open points' markers alone, and the offer
        engine::Rect offer;     ///< the station on offer and its price button
    };

    /// The shot that frames `subject`.
    static Shot Frame(const View& view, const Limits& limits, const Subject& subject);

    /// The smallest rectangle holding both.
    static engine::Rect Union(const engine::Rect& a, const engine::Rect& b);
    /// `inner` lies wholly inside `outer` (`slack` map units or pixels of tolerance).
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 0.0f);
};

}  // namespace game
