/*
 * Turns the count of active stations into a progress value, a win sequence and the move to the
 * next level. CheckLevelComplete writes the count to the level and the progress to GameData, then
 * pauses the game if no station is left to buy. NextLevelStart only changes and saves data;
 * StartNextLevelAndReload adds the scene reload that makes the new index visible.
 */
#include "game/progress/LevelCompletion.h"

#include "engine/core/Runtime.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/Utils.h"
#include "game/progress/SaveAndLoad.h"

namespace game {

LevelCompletion* LevelCompletion::Instance() {
    GameManager* manager = GameManager::Instance();
    return manager != nullptr ? manager->GetComponent<LevelCompletion>() : nullptr;
}

GameManager* LevelCompletion::Manager() const {
    GameManager* manager = GameManager::Instance();
    // Falls back to a manager on this component's own object when none is registered.
    return manager != nullptr ? manager : GetComponent<GameManager>();
}

int LevelCompletion::CheckLevelComplete(Level& level) {
    GameManager* manager = Manager();
    if (manager == nullptr) {
        return 0;
    }
    const int opened = Utils::CountActiveStations(level, level.allStations);
    level.SetOpenStationCount(opened);
    // Two of the stations are not counted as buyable: with 10 in the list, 8 are, and 4 opened
    // give 0.5.
    const int buyable = static_cast<int>(level.allStations.size()) - 2;
    // A level with nothing to buy would be 0 / 0; it is complete, so it shows as full.
    const float progress =
        buyable > 0 ? static_cast<float>(opened) / static_cast<float>(buyable) : 1.0f;
    manager->GameData().SetCurrentLevelProgress(progress);
    if (buyable == opened) {
        showWinPopup();
        manager->SetPause(true);
        playWin();
        trackLevelFinished();
    }
    return buyable - opened;
}

void LevelCompletion::NextLevelStart(Level& level) {
    GameManager* manager = Manager();
    if (manager == nullptr) {
        return;
    }
    GameData& data = manager->GameData();
    const int count = static_cast<int>(manager->Levels().size());
    // With 3 levels, index 1 moves to 2 and index 2 wraps to 0.
    const int next = data.curLevelIndex + 1 < count ? data.curLevelIndex + 1 : 0;
    nextLevelStarting();
    if (saveAndLoad != nullptr) {
        saveAndLoad->ClearData();
    }
    level.allStations.clear();
    // The index is worked out before ClearData and stored after it, so the save below carries the
    // new level whatever the clearing does to the old value.
    data.curLevelIndex = next;
    if (saveAndLoad != nullptr) {
        saveAndLoad->SaveGame();
    }
}

void LevelCompletion::StartNextLevelAndReload() {
    GameManager* manager = Manager();
    if (manager == nullptr || manager->CurrentLevel() == nullptr) {
        return;
    }
    NextLevelStart(*manager->CurrentLevel());
    engine::Runtime& runtime = GetRuntime();
    runtime.LoadScene(runtime.ActiveSceneName());
}

}  // namespace game
