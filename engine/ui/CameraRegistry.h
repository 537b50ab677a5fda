// CameraRegistry — internal: the cameras enabled in a runtime, in the order they were enabled.
//
// Cameras add themselves when enabled and leave when disabled, so finding the main camera does
// not walk the scene. Entries are weak, so a camera destroyed without a disable hook (runtime
// teardown) is simply skipped. Game code uses `Camera::Main` instead.
#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Runtime;

class CameraRegistry {
public:
    void Add(Camera* camera);
    void Remove(const Camera* camera);
    /// First live, enabled camera marked main on an active object, or nullptr.
    Camera* Main() const;

    /// The runtime's registry, created on first use.
    static CameraRegistry& Of(Runtime& runtime);

private:
    std::vector<Ref<Camera>> cameras_;
};

}  // namespace engine
