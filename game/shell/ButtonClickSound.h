// ButtonClickSound — gives the button on its object the click sound of the audio player.
//
// At creation it adds a click listener that plays `AudioSystem::PlayButtonClick` on the
// registered audio player; the player is looked up at each click, so the order in which the
// scene creates the two does not matter, and a click with no player makes no sound. The
// listener is removed when the component is destroyed.
//
// Frame phase: Awake; the sound plays in the Input phase with the click.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
}

namespace game {

class ButtonClickSound : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> button_;
    engine::ListenerId listener_ = 0;
};

}  // namespace game
