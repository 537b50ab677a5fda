// Place — where a screen control goes in its parent rectangle: the values of its UI rectangle,
// in canvas units of the 1080 × 1920 reference screen. ScreenLayout holds the game's places;
// UiKit lays a new object out by one.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace game {

struct Place {
    /// From the anchor to the pivot.
    engine::Vector2 position{0.0f, 0.0f};
    /// Beyond the anchors' span, when they span.
    engine::Vector2 size{100.0f, 100.0f};
    /// A point of the parent (0..1 each way); the pivot is the same point of the rectangle
    /// unless `pivot` says otherwise.
    engine::Vector2 anchor{0.5f, 0.5f};
    std::optional<engine::Vector2> pivot = std::nullopt;
    /// With it, the anchors span from `anchor` to here (a band along an edge).
    std::optional<engine::Vector2> anchorMax = std::nullopt;
};

}  // namespace game
