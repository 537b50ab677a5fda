// MetroTemplates — the dormant template objects of the game scene's map: a line segment, a plain
// point, a station and a train, with the look an editor would give them (SceneLayout). Levels
// copy them; each copy is then placed and set up from its level map.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class PointLine;
class StationMetro;
class TrainMetro;

struct MetroTemplates {
    engine::GameObject* segment = nullptr;  ///< carries a LineRenderer
    PointLine* plainPoint = nullptr;
    StationMetro* station = nullptr;
    TrainMetro* train = nullptr;

    /// Creates the four templates in the runtime's active scene.
    static MetroTemplates Create(engine::Runtime& rt);
};

}  // namespace game
