// LoadingGameMode — the loading scene's one job: wait until the ad manager is ready (its consent
// flow has reported and advertising is set up), ask for the banner, then load the game scene
// "SampleScene" in the background; the loading scene is replaced once it has loaded.
//
// There is no time-out here: the ad manager's own waits are bounded (a service that never
// answers is given up on), so the game always comes, except for a player who never accepts our
// terms, who stays on the loading screen.
//
// Frame phase: a routine started at creation, one check per frame.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
struct SceneLoadOperation;
}

namespace game {

class LoadingGameMode : public engine::Component {
public:
    static constexpr const char* kGameScene = "SampleScene";

    void Awake() override;

    /// The background load, once started; nullptr while waiting for the ad manager.
    const engine::SceneLoadOperation* Loading() const { return loading_.get(); }

private:
    engine::Routine WaitAndLoad();

    std::shared_ptr<engine::SceneLoadOperation> loading_;
};

}  // namespace game
