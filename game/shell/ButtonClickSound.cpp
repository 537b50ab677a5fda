/*
 * Hooks a click listener to the button beside it and unhooks it on destruction.
 */
#include "game/shell/ButtonClickSound.h"

#include "engine/ui/Button.h"
#include "game/shell/AudioSystem.h"

namespace game {

void ButtonClickSound::Awake() {
    engine::Button* button = GetComponent<engine::Button>();
    if (button == nullptr) {
        return;
    }
    button_ = engine::Ref<engine::Button>(button);
    engine::Runtime* runtime = &GetRuntime();
    listener_ = button->onClick.AddListener([runtime] {
        if (AudioSystem* audio = AudioSystem::Instance(*runtime)) {
            audio->PlayButtonClick();
        }
    });
}

void ButtonClickSound::OnDestroy() {
    // Null when Awake found no button or the button went first; there is then nothing to remove.
    if (engine::Button* button = button_.Get()) {
        button->onClick.RemoveListener(listener_);
    }
}

}  // namespace game
