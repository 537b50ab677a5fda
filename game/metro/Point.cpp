/*
 * Reads the world position from the transform at each call, without caching it.
 */
#include "game/metro/Point.h"

#include "engine/core/Transform.h"

namespace game {

engine::Vector3 Point::Position() const {
    return GetTransform().Position();
}

}  // namespace game
