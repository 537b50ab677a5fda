#include "game/setup/GameScenes.h"

#include "game/economy/EconomyScene.h"
#include "game/metro/GameManager.h"
#include "game/progress/ProgressScene.h"
#include "game/scenes/SampleScene.h"
#include "game/shell/ShellScene.h"

namespace game {

void GameScenes::Register(engine::Runtime& rt, GameScenesOptions options) {
    SampleScene::Register(rt, [options](engine::Runtime& runtime, GameManager& manager) {
        EconomyScene::Install(runtime, manager);
        ProgressScene::Install(runtime, manager);
        if (options.shell) {
            ShellScene::Install(runtime, manager);
        }
    });
}

}  // namespace game
