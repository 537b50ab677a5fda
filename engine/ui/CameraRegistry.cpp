/*
 * Keeps a per-runtime list of weak camera references and returns the first usable main one. The
 * list's order decides between several cameras marked main.
 */
#include "engine/ui/CameraRegistry.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/Camera.h"

namespace engine {

void CameraRegistry::Add(Camera* camera) {
    // Removing first prevents duplicates and moves a camera that is added again to the end.
    Remove(camera);
    cameras_.emplace_back(camera);
}

void CameraRegistry::Remove(const Camera* camera) {
    // Dead entries are swept out here as well, so the list does not grow with destroyed cameras.
    std::erase_if(cameras_,
                  [camera](const Ref<Camera>& r) { return !r.Alive() || r.Get() == camera; });
}

Camera* CameraRegistry::Main() const {
    for (const Ref<Camera>& r : cameras_) {
        Camera* c = r.Get();
        if (c != nullptr && c->isMain && c->IsActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

CameraRegistry& CameraRegistry::Of(Runtime& runtime) {
    if (CameraRegistry* own = runtime.GetService<CameraRegistry>()) {
        return *own;
    }
    return runtime.EmplaceService<CameraRegistry>();
}

}  // namespace engine
