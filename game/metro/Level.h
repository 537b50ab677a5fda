// Level — one map of the game: its lines, camera bounds and start position, and the segment
// template its lines draw with. All levels are present in the game scene; only the current one
// is active.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class GameData;
class GameManager;
class LineMetro;
class StationMetro;

class Level : public engine::Component {
public:
    /// Template of one line segment (carries a LineRenderer).
    engine::GameObject* linePref = nullptr;
    std::string name;
    /// The level's lines, in the order used everywhere.
    std::vector<LineMetro*> lines;
    /// Camera bounds of the level (world units).
    engine::Rect CameraRestrictionsRect;
    /// Camera start position of the level.
    engine::Vector3 camPositionLevel;
    /// The arrow at the screen edge the camera shows and turns.
    engine::GameObject* CursorStation = nullptr;
    game::GameData* gameData = nullptr;
    game::GameManager* gameManager = nullptr;
    /// Cached list of the level's stations (see Utils::CountActiveStations); cleared when the
    /// next level starts.
    std::vector<StationMetro*> allStations;

    const std::string& LevelName() const { return name; }
    const std::vector<LineMetro*>& LinesMetro() const { return lines; }
    /// Stations opened beyond the first two (set by the completion check).
    int OpenStationCount() const { return openStationCount_; }
    void SetOpenStationCount(int count) { openStationCount_ = count; }

    /// Initialises every line in order (points, stations, the trains of the saved state).
    void InitializationLevel();

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void TakeManager();

    int openStationCount_ = 0;
};

}  // namespace game
