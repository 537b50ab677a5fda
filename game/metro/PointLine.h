// PointLine — a plain track point that only shapes a line between stations.
//
// Drawn as a small dot in the line's colour, hidden until the track between two open stations
// runs over it (`Show`). Trains pass it without stopping.
#pragma once

#include "engine/world/SpriteRenderer.h"
#include "game/metro/Point.h"

namespace game {

class PointLine : public Point {
public:
    /// The sprite of this object, fetched the first time it is needed.
    engine::SpriteRenderer* SpriteRenderer();

    /// Line = line; the sprite takes the line colour and is hidden. `stationNumber` is unused.
    void Init(LineMetro& line, int stationNumber) override;
    /// Makes the sprite visible.
    void Show();

    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::SpriteRenderer* _spriteRenderer = nullptr;
};

}  // namespace game
