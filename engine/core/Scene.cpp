/*
 * Creates a scene's template store on first request, as a nested non-live Scene.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene& Scene::Templates() {
    if (!templates_) {
        templates_ = std::make_unique<Scene>(name_ + " templates", false);
    }
    return *templates_;
}

}  // namespace engine
