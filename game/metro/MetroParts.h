// MetroParts — what the map builder hands on to the other parts of the game scene: the game
// manager (its hooks, its levels and the shared state it references) and the map's camera.
// The builder of "SampleScene" makes it; every part's install takes it (game/setup).
#pragma once

namespace engine {
class Camera;
}

namespace game {

class GameManager;

struct MetroParts {
    GameManager& manager;
    /// The main camera that shows the map.
    engine::Camera& camera;
};

}  // namespace game
