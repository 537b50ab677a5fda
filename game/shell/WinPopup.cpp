/*
 * Runs the shared popup close first and then starts the next level; without a level completion it
 * logs an error and the level stays.
 */
#include "game/shell/WinPopup.h"

#include "engine/core/Log.h"
#include "game/progress/LevelCompletion.h"

namespace game {

void WinPopup::Close() {
    BasePopup::Close();
    LevelCompletion* completion = LevelCompletion::Instance();
    if (completion == nullptr) {
        engine::Log::Error(
            "WinPopup: no level completion beside the game manager; no level change");
        return;
    }
    completion->StartNextLevelAndReload();
}

}  // namespace game
