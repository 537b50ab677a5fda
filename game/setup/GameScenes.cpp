#include "game/setup/GameScenes.h"

#include "game/economy/EconomyScene.h"
#include "game/economy/UpgradeScene.h"
#include "game/progress/ProgressScene.h"
#include "game/rewards/RewardsScene.h"
#include "game/scenes/SampleScene.h"
#include "game/shell/ShellScene.h"
#include "game/ui/UiKit.h"

namespace game {

void GameScenes::Register(engine::Runtime& rt, GameScenesOptions options) {
    SampleScene::Register(rt, [options](engine::Runtime& runtime, const MetroParts& metro) {
        const UiKit kit = UiKit::Create(runtime);
        const EconomyParts economy = EconomyScene::Install(kit, metro);
        const UpgradeParts upgrades = UpgradeScene::Install(kit, metro);
        const ProgressParts progress =
            ProgressScene::Install(kit, metro, {.tuningPanel = options.tuningPanel});
        if (options.shell) {
            const ShellParts shell = ShellScene::Install(kit, metro, economy, upgrades, progress);
            RewardsScene::Install(kit, metro, economy, upgrades, progress, shell);
        }
    });
}

}  // namespace game
