/*
 * Hands the shared game state to a level and initialises its lines in list order, passing itself
 * to each so that they can reach its segment template. The manager and its data are taken
 * together, so both are null while no manager is registered.
 */
#include "game/metro/Level.h"

#include "engine/core/CloneMap.h"
#include "game/metro/GameManager.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"

namespace game {

void Level::TakeManager() {
    gameManager = GameManager::Instance();
    gameData = gameManager != nullptr ? gameManager->gameData : nullptr;
}

void Level::Start() {
    TakeManager();
}

void Level::InitializationLevel() {
    // The manager's start-up may run before this level's own Start.
    if (gameManager == nullptr) {
        TakeManager();
    }
    for (LineMetro* line : lines) {
        line->InitializationLine(*this);
    }
}

void Level::RemapReferences(const engine::CloneMap& map) {
    map.Remap(linePref);
    for (LineMetro*& line : lines) {
        map.Remap(line);
    }
    map.Remap(CursorStation);
    for (StationMetro*& station : allStations) {
        map.Remap(station);
    }
}

}  // namespace game
