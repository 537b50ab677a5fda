/*
 * Registers the loading scene and the game scene, and supplies the extension that installs the
 * other parts on a built map. The parts are passed along by value from one Install to the next, so
 * the order of the calls follows what each one takes.
 */
#include "game/setup/GameScenes.h"

#include "game/ads/AdsManager.h"
#include "game/economy/EconomyScene.h"
#include "game/economy/UpgradeScene.h"
#include "game/progress/ProgressScene.h"
#include "game/rewards/RewardsScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/AdvertisingHooks.h"
#include "game/shell/ShellScene.h"
#include "game/stats/StatsScene.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialScene.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

/// The interstitial policy's "tutorial finished" follows the tutorial (the ad manager lives in
/// the loading scene; without one there is no policy to tell).
void TellAdsWhenTheTutorialIsFinished(TutorialManager& tutorial) {
    // The ad manager is looked up when the event fires, so it need not exist when the tutorial is
    // installed.
    tutorial.tutorialFinished.Connect([](bool finished) {
        if (Tarnwick::AdsManager::Exist()) {
            Tarnwick::AdsManager::SetTutorialComplete(finished);
        }
    });
}

}  // namespace

void GameScenes::Register(engine::Runtime& rt, GameScenesOptions options) {
    LoadingScene::Register(rt);
    // The options are captured by copy because this runs at a later scene build, after Register
    // has returned.
    SampleScene::Register(rt, [options](engine::Runtime& runtime, const MetroParts& metro) {
        const UiKit kit = UiKit::Create(runtime);
        const EconomyParts economy = EconomyScene::Install(kit, metro);
        const UpgradeParts upgrades = UpgradeScene::Install(kit, metro);
        const ProgressParts progress =
            ProgressScene::Install(kit, metro, {.tuningPanel = options.tuningPanel});
        // Without the shell an empty record stands in for it, and the steps below still run with
        // that; only the rewards are skipped along with it.
        const ShellParts shell = options.shell
                                     ? ShellScene::Install(kit, metro, economy, upgrades, progress)
                                     : ShellParts{};
        if (options.shell) {
            RewardsScene::Install(kit, metro, economy, upgrades, progress, shell);
        }
        // Has to follow the economy, progress and shell installs, since it connects to the objects
        // they return.
        AdvertisingHooks::Connect(metro, economy, progress, shell);
        StatsScene::Install(kit, metro, economy, progress, shell);
        const TutorialParts tutorial = TutorialScene::Install(kit, metro, economy, upgrades, shell);
        // Relies on the tutorial's Install having returned a manager.
        TellAdsWhenTheTutorialIsFinished(*tutorial.manager);
    });
}

}  // namespace game
