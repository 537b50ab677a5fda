// GlobalUpgradeStep — what the two steps that teach a global upgrade share: the hand on the
// upgrade's card at the bottom of the screen until its price has risen above the price when the
// step began, which happens only when the upgrade is bought (for money, or for a watched
// advertisement).
//
// The hand's fingertip goes to `m_TargetAt` in the card button's rectangle (its picture), and
// follows it should the card move (the window resized, the safe area changed).
//
// Frame phase: the routine in the Routines phase; the following in LateUpdate.
#pragma once

#include "game/tutorial/BaseTutorialStep.h"

namespace engine {
class Button;
}

namespace game {

class GameData;

class GlobalUpgradeStep : public BaseTutorialStep {
public:
    GameData* GD = nullptr;
    /// The card's button, what a tap there presses.
    engine::Button* m_Button = nullptr;
    /// Where the fingertip goes, in the button's rectangle (its pivot at the origin).
    engine::Vector2 m_TargetAt{};

    /// The upgrade's current price.
    virtual double UpgradePrice() const = 0;

    engine::Routine ShowTutorial() override;
    engine::GameObject* PointedObject() override;

    void LateUpdate() override;

private:
    engine::Vector2 TargetPoint() const;

    bool pointing_ = false;
};

}  // namespace game
