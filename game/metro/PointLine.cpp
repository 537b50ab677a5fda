/*
 * Gives a plain point its line, colour and visibility: Init leaves the sprite hidden until Show,
 * and both pass over a point that has no sprite.
 */
#include "game/metro/PointLine.h"

#include "engine/core/CloneMap.h"
#include "game/metro/LineMetro.h"

namespace game {

engine::SpriteRenderer* PointLine::SpriteRenderer() {
    // A failed lookup is not remembered, so it is repeated at each call until a renderer is found.
    if (_spriteRenderer == nullptr) {
        _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    }
    return _spriteRenderer;
}

void PointLine::Init(LineMetro& line, int /*stationNumber*/) {
    Line = &line;
    if (engine::SpriteRenderer* sprite = SpriteRenderer()) {
        sprite->color = line.lineColor;
        sprite->SetEnabled(false);
    }
}

void PointLine::Show() {
    if (engine::SpriteRenderer* sprite = SpriteRenderer()) {
        sprite->SetEnabled(true);
    }
}

void PointLine::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_spriteRenderer);
}

}  // namespace game
