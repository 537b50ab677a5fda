// UpgradeScene — adds the upgrade controls to the game screen: the four global upgrade buttons
// in a row along the bottom of the safe area, and the station upgrade panel that a station tap
// opens (the game manager's station-tap hook). Both live on their own screen canvas, over the
// map's controls and under the header (with its tuning panel) and the shell's popups.
//
// Called by the scene's extension after EconomyScene::Install. `addButton` lets the caller give
// the buttons the shell's press look and click sound; by default they are plain buttons.
//
// Object names (for scripted taps): "UpgradeCanvas/SafeArea/UpgradeBar/<Cost|Metro|Offline|
// Speed>UpgradeButton/Button"; the panel "UpgradeCanvas/StationUpgradeUI" with
// "Body/PassengerTab", "Body/TrainTab", "Body/PassengerContent/Upgrade",
// "Body/TrainContent/Buy/Button" and "Body/TrainContent/Upgrade/Button".
#pragma once

#include <functional>

#include "engine/core/Runtime.h"

namespace engine {
class Button;
}

namespace game {

class GameManager;

struct UpgradeSceneOptions {
    /// Adds the button component to a control's object; empty: a plain engine::Button.
    std::function<engine::Button*(engine::GameObject&)> addButton;
};

class UpgradeScene {
public:
    static constexpr const char* kCanvas = "UpgradeCanvas";
    static constexpr const char* kPanel = "StationUpgradeUI";
    static constexpr const char* kBar = "UpgradeBar";

    static void Install(engine::Runtime& rt, GameManager& manager,
                        const UpgradeSceneOptions& options = {});
};

}  // namespace game
