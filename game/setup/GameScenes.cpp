#include "game/setup/GameScenes.h"

#include "game/economy/EconomyScene.h"
#include "game/economy/UpgradeScene.h"
#include "game/progress/ProgressScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/AdvertisingHooks.h"
#include "game/shell/ShellScene.h"
#include "game/ui/UiKit.h"

namespace game {

void GameScenes::Register(engine::Runtime& rt, GameScenesOptions options) {
    LoadingScene::Register(rt);
    SampleScene::Register(rt, [options](engine::Runtime& runtime, const MetroParts& metro) {
        const UiKit kit = UiKit::Create(runtime);
        const EconomyParts economy = EconomyScene::Install(kit, metro);
        const UpgradeParts upgrades = UpgradeScene::Install(kit, metro);
        const ProgressParts progress =
            ProgressScene::Install(kit, metro, {.tuningPanel = options.tuningPanel});
        ShellParts shell;
        if (options.shell) {
            shell = ShellScene::Install(kit, metro, economy, upgrades, progress);
        }
        AdvertisingHooks::Connect(metro, economy, progress, shell);
    });
}

}  // namespace game
