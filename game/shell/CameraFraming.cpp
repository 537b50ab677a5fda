/*
 * Turns rectangles and zoom limits into a camera position and zoom. Frame picks the zoom from the
 * full subject, measures the visible area in map units at that zoom, places this window on each
 * axis through WindowStart, and subtracts CentreOffset to get from the window's centre to the
 * camera. VisibleWorldRect adds the same offset to go the other way, so the two must change
 * together.
 */
#include "game/shell/CameraFraming.h"

#include <algorithm>
#include <cstddef>

namespace game {
namespace {

/// Map units per pixel at `zoom`.
float UnitsPerPixel(const CameraFraming::View& view, float zoom) {
    // At zoom 5 on a screen 1000 pixels high this is 2 * 5 / 1000 = 0.01; a screen without height
    // gives 0 instead of a division by zero.
    return view.screen.y > 0.0f ? 2.0f * zoom / view.screen.y : 0.0f;
}

struct Span {
    float min;
    float max;
    float Size() const { return max - min; }
};

/// Left (or bottom) edge of a window of `size` on one axis: centred on `focus`, then moved just
/// enough to hold the first of `tiers` (largest first) that fits in it; with none fitting,
/// centred on the last.
template <std::size_t N>
float WindowStart(float size, float focus, const Span (&tiers)[N]) {
    for (const Span& tier : tiers) {
        if (tier.Size() <= size) {
            // The tier fits, so tier.max - size is not above tier.min and the clamp's bounds are
            // in order. Size 10, focus 9 and tier 2..11 start at 4, are clamped to 1..2 and give
            // 2: the window 2..12 holds the tier.
            return std::clamp(focus - size * 0.5f, tier.max - size, tier.min);
        }
    }
    // The overhang is cut equally at both ends: size 10 on 0..14 starts at 2.
    return (tiers[N - 1].min + tiers[N - 1].max - size) * 0.5f;
}

}  // namespace

engine::Vector2 CameraFraming::CentreOffset(const View& view, float zoom) {
    const float k = UnitsPerPixel(view, zoom);
    const engine::Vector2 centre = view.visible.Center();
    return {(centre.x - view.screen.x * 0.5f) * k, (centre.y - view.screen.y * 0.5f) * k};
}

engine::Rect CameraFraming::VisibleWorldRect(const View& view, engine::Vector2 position,
                                             float zoom) {
    const float k = UnitsPerPixel(view, zoom);
    const engine::Vector2 centre = position + CentreOffset(view, zoom);
    const float width = view.visible.width * k;
    const float height = view.visible.height * k;
    return {centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
}

CameraFraming::Shot CameraFraming::Frame(const View& view, const Limits& limits,
                                         const Subject& subject) {
    View v = view;
    if (v.visible.width <= 0.0f || v.visible.height <= 0.0f) {
        v.visible = {0.0f, 0.0f, v.screen.x, v.screen.y};  // covered all over: use the screen
    }
    const engine::Rect& full = subject.full;
    // Solves visible.width * 2 * zoom / screen.y = full.width for the zoom: width 6 through 500 of
    // 1000 pixels needs 6 * 1000 / (2 * 500) = 6.
    const float needWidth = full.width * v.screen.y / (2.0f * v.visible.width);
    const float needHeight = full.height * v.screen.y / (2.0f * v.visible.height);
    const float wanted = std::max({needWidth, needHeight, limits.floorZoom});
    Shot shot;
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires;
    // with crossed limits minZoom wins.
    shot.zoom = std::clamp(wanted, limits.minZoom, std::max(limits.minZoom, limits.maxZoom));

    const float k = UnitsPerPixel(v, shot.zoom);
    const float width = v.visible.width * k;
    const float height = v.visible.height * k;
    const engine::Vector2 focus = subject.stations.Center();
    const Span xs[] = {{full.XMin(), full.XMax()},
                       {subject.stations.XMin(), subject.stations.XMax()},
                       {subject.markers.XMin(), subject.markers.XMax()},
                       {subject.offer.XMin(), subject.offer.XMax()}};
    const Span ys[] = {{full.YMin(), full.YMax()},
                       {subject.stations.YMin(), subject.stations.YMax()},
                       {subject.markers.YMin(), subject.markers.YMax()},
                       {subject.offer.YMin(), subject.offer.YMax()}};
    const engine::Vector2 start{WindowStart(width, focus.x, xs), WindowStart(height, focus.y, ys)};
    const engine::Vector2 centre{start.x + width * 0.5f, start.y + height * 0.5f};
    shot.position = centre - CentreOffset(v, shot.zoom);
    // Comparing sizes is enough, because a full rectangle that fits is the first tier and
    // WindowStart keeps it inside.
    shot.fits = full.width <= width && full.height <= height;
    return shot;
}

engine::Rect CameraFraming::Union(const engine::Rect& a, const engine::Rect& b) {
    const float left = std::min(a.XMin(), b.XMin());
    const float bottom = std::min(a.YMin(), b.YMin());
    const float right = std::max(a.XMax(), b.XMax());
    const float top = std::max(a.YMax(), b.YMax());
    return {left, bottom, right - left, top - bottom};
}

bool CameraFraming::Inside(const engine::Rect& inner, const engine::Rect& outer, float slack) {
    return inner.XMin() >= outer.XMin() - slack && inner.XMax() <= outer.XMax() + slack &&
           inner.YMin() >= outer.YMin() - slack && inner.YMax() <= outer.YMax() + slack;
}

}  // namespace game
