/*
 * Tints a skin's sprite and, after cloning, redirects the pointer to the copy's own sprite.
 */
#include "game/metro/StationSkin.h"

#include "engine/core/CloneMap.h"

namespace game {

void StationSkin::SetColor(engine::Color color) {
    if (spriteColor != nullptr) {
        spriteColor->color = color;
    }
}

void StationSkin::RemapReferences(const engine::CloneMap& map) {
    map.Remap(spriteColor);
}

}  // namespace game
