// Button — a control that raises `onClick` when a touch goes down and comes up on it.
//
// As in players' engines the click comes on release, and only when the finger lifts over the
// button it went down on (it may wander off and come back); a press that ends elsewhere, a
// cancelled touch or a button that is not interactable clicks nothing. Listeners run in the
// Input phase, in the order they were added.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
