// EconomyScene — adds the economy's parts to the game scene: the controllers the game manager's
// start-up creates (upgrades at step 5, station purchase at step 8) and the station purchase
// button on the map canvas. Called by the scene's extension after the map is built; the button
// gets its component from the same options as the upgrade controls (the shell's press look and
// click sound), a plain button by default.
#pragma once

#include "engine/core/Runtime.h"
#include "game/economy/UpgradeScene.h"

namespace game {

class GameManager;

class EconomyScene {
public:
    /// Name of the canvas over the map that carries the purchase button.
    static constexpr const char* kMapCanvas = "MapCanvas";
    static constexpr const char* kBuyButton = "BuyStationButton";

    static void Install(engine::Runtime& rt, GameManager& manager,
                        const UpgradeSceneOptions& options = {});
};

}  // namespace game
