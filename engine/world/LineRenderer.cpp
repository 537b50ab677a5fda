/*
 * Bounds-checked access to the two end points. WorldPosition reads through GetPosition, so with
 * local positions a bad index yields the transformed zero vector, which is the object's own
 * position and not the world origin.
 */
#include "engine/world/LineRenderer.h"

#include "engine/core/Log.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= kPositionCount) {
        Log::Warning("LineRenderer: position index out of range");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= kPositionCount) {
        return {};
    }
    return positions_[static_cast<std::size_t>(index)];
}

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3 p = GetPosition(index);
    return useWorldSpace ? p : GetTransform().TransformPoint(p);
}

}  // namespace engine
