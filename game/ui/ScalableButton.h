// ScalableButton — a button that shrinks to 0.95 of its size while it is pressed.
//
// It replaces the button's colour transition: on each state change of an object active in the
// hierarchy, pressed sets the local scale to (0.95, 0.95, 0.95) and every other state (normal,
// highlighted, selected, disabled) to (1, 1, 1); an instant clear of the state (the button is
// disabled or its object deactivated) also returns it to (1, 1, 1). The target graphic is not
// tinted.
//
// Frame phase: Input, with the touches the EventSystem hands the button.
#pragma once

#include "engine/ui/Button.h"

namespace game {

class ScalableButton : public engine::Button {
public:
    static constexpr float kPressedScale = 0.95f;

protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;
    void InstantClearState() override;
};

}  // namespace game
