// TutorialScene — adds the tutorial to the game scene: its canvas with the pointer hand, and the
// manager with the four steps in the order they run: the first station (BuyMetroStep), the income
// upgrade (UpgradeCostStep), the seats upgrade (UpgradePeopleStep), a station's own upgrade
// (UpgradeStationStep).
//
// The canvas sits over the map's controls, the upgrade cards and the header and under the shell's
// popups, so the hand is drawn over what it points at and a popup hides both. It is seen through
// the map's camera like the purchase button's canvas, so the hand can move under that button and
// keep its size. The hand takes no touches: every tap reaches what is under it, the pointed control
// or any other.
//
// Installed after the parts it points into; a part left out hands over an empty record and the
// step that needs it then waits for good (without the shell the camera is never moved for it).
//
// Object names: "TutorialCanvas" (the manager), "TutorialCanvas/Layer/Pointer" (the hand, its
// pivot on the fingertip; "…/Pointer/Hand" draws it), "TutorialCanvas/Steps/<step kind>".
#pragma once

#include "game/metro/MetroParts.h"

namespace game {

class TutorialManager;
class UiKit;
struct EconomyParts;
struct ShellParts;
struct UpgradeParts;

/// What the tutorial built.
struct TutorialParts {
    TutorialManager* manager = nullptr;
};

class TutorialScene {
public:
    static constexpr const char* kCanvas = "TutorialCanvas";
    /// The tap's pictures, in the order shown (each for ScreenLayout::TutorialHand::kFrameSeconds):
    /// lifted for a moment, down, pressed, the ripple spreading, up again.
    static constexpr const char* kHandFrames[] = {
        "images/tutorial/hand-0", "images/tutorial/hand-0", "images/tutorial/hand-0",
        "images/tutorial/hand-1", "images/tutorial/hand-2", "images/tutorial/hand-2",
        "images/tutorial/hand-3", "images/tutorial/hand-3", "images/tutorial/hand-1"};

    static TutorialParts Install(const UiKit& kit, const MetroParts& metro,
                                 const EconomyParts& economy, const UpgradeParts& upgrades,
                                 const ShellParts& shell);
};

}  // namespace game
