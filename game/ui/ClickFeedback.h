// ClickFeedback — gives the button on its object the click feedback of the scene's UiFeedback.
//
// At creation it adds a click listener that calls `UiFeedback::click`; the feedback is read at
// each click, so it may be set after the component, and a click without one does nothing. The
// listener is removed when the component is destroyed. The kit puts one on every button that
// clicks (UiKit::CardButton).
//
// Frame phase: Awake; the feedback runs in the Input phase with the click.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
}

namespace game {

class UiFeedback;

class ClickFeedback : public engine::Component {
public:
    engine::Ref<UiFeedback> feedback;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Ref<engine::Button> button_;
    engine::ListenerId listener_ = 0;
};

}  // namespace game
