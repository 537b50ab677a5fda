// UpgradeScene — adds the upgrade controls to the game screen: the four global upgrade buttons
// in a row along the bottom of the safe area, and the station upgrade panel that a station tap
// opens (the game manager's station-tap hook). Both live on their own screen canvas, over the
// map's controls and under the header (with its tuning panel) and the shell's popups.
//
// Object names (for scripted taps): "UpgradeCanvas/SafeArea/UpgradeBar/<Cost|Metro|Offline|
// Speed>UpgradeButton/Button" (its rewarded-ad slot ".../Rewarded"); the panel
// "UpgradeCanvas/StationUpgradeUI" with "Body/PassengerTab", "Body/TrainTab",
// "Body/PassengerContent/Upgrade", "Body/TrainContent/Buy/Button" and
// "Body/TrainContent/Upgrade/Button".
#pragma once

#include <array>

#include "game/metro/MetroParts.h"

namespace engine {
class RectTransform;
}

namespace game {

class CostUpgradeButton;
class MetroUpgradeButton;
class StationUpgradeUI;
class UiKit;
class UpgradeButton;

/// What the upgrade controls built, for the parts installed after them; all empty when they
/// are left out.
struct UpgradeParts {
    /// The bar of upgrade cards, what covers the map at the bottom.
    engine::RectTransform* cards = nullptr;
    StationUpgradeUI* stationPanel = nullptr;
    /// The income and the seats cards (the tutorial points at them).
    CostUpgradeButton* cost = nullptr;
    MetroUpgradeButton* metro = nullptr;
    /// The four cards: income, seats, offline, speed; each with its rewarded-ad slot.
    std::array<UpgradeButton*, 4> upgradeButtons{};
};

class UpgradeScene {
public:
    static constexpr const char* kCanvas = "UpgradeCanvas";
    static constexpr const char* kPanel = "StationUpgradeUI";
    static constexpr const char* kBar = "UpgradeBar";

    static UpgradeParts Install(const UiKit& kit, const MetroParts& metro);
};

}  // namespace game
