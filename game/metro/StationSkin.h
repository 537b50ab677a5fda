// StationSkin — one look of a station (one per seat stage); its sprite shows the station colour.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/world/SpriteRenderer.h"

namespace game {

class StationSkin : public engine::Component {
public:
    /// The sprite whose colour is the station colour.
    engine::SpriteRenderer* spriteColor = nullptr;

    void SetColor(engine::Color color);

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
