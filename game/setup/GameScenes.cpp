#include "game/setup/GameScenes.h"

#include "game/economy/EconomyScene.h"
#include "game/economy/UpgradeScene.h"
#include "game/metro/GameManager.h"
#include "game/progress/ProgressScene.h"
#include "game/scenes/SampleScene.h"
#include "game/shell/ButtonClickSound.h"
#include "game/shell/ScalableButton.h"
#include "game/shell/ShellScene.h"

namespace game {

namespace {

/// With the shell, the upgrade controls and the purchase button get its press look and click
/// sound.
UpgradeSceneOptions UpgradeOptions(const GameScenesOptions& options) {
    UpgradeSceneOptions upgrade;
    if (options.shell) {
        upgrade.addButton = [](engine::GameObject& object) -> engine::Button* {
            auto* button = object.AddComponent<ScalableButton>();
            object.AddComponent<ButtonClickSound>();
            return button;
        };
    }
    return upgrade;
}

}  // namespace

void GameScenes::Register(engine::Runtime& rt, GameScenesOptions options) {
    SampleScene::Register(rt, [options](engine::Runtime& runtime, GameManager& manager) {
        const UpgradeSceneOptions controls = UpgradeOptions(options);
        EconomyScene::Install(runtime, manager, controls);
        UpgradeScene::Install(runtime, manager, controls);
        ProgressScene::Install(runtime, manager, {.tuningPanel = options.tuningPanel});
        if (options.shell) {
            ShellScene::Install(runtime, manager);
        }
    });
}

}  // namespace game
