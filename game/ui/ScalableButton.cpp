/*
 * Shows a press through the object's local scale. The scale is set outright, not multiplied, so
 * repeated transitions do not add up and a scale set elsewhere is overwritten.
 */
#include "game/ui/ScalableButton.h"

#include "engine/core/GameObject.h"

namespace game {

void ScalableButton::DoStateTransition(engine::SelectionState state, bool /*instant*/) {
    if (!GetGameObject().ActiveInHierarchy()) {
        return;
    }
    const float scale = state == engine::SelectionState::Pressed ? kPressedScale : 1.0f;
    GetTransform().SetLocalScale(engine::Vector3(scale, scale, scale));
}

void ScalableButton::InstantClearState() {
    engine::Button::InstantClearState();
    GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

}  // namespace game
