// DragPanCamera — pans the orthographic camera by dragging the map with one or more fingers.
//
// Update phase. The world point under the fingers' centre stays under them: the camera moves
// by the world distance the centre travelled this frame, the other way. Touches that began on
// UI are ignored (a slider drag never pans the map). The mouse drags as one finger. The camera
// is `camera`, else the Camera on this object, else the main camera; its z is kept. Limits are
// the game's business (it clamps the camera after the per-frame calls).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;

class DragPanCamera : public Component {
public:
    Ref<Camera> camera;

    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    Camera* TargetCamera() const;
};

}  // namespace engine
