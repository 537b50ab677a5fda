/*
 * Connects a button's click to the settings popup and keeps the listener's id so that the same
 * listener can be taken off again.
 */
#include "game/shell/SettingsButton.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/Button.h"
#include "game/shell/Popup.h"
#include "game/shell/SettingsPopup.h"

namespace game {

void SettingsButton::Awake() {
    if (!_button.Alive()) {
        _button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    }
    if (engine::Button* button = _button.Get()) {
        listener_ = button->onClick.AddListener([] { Popup::Show<SettingsPopup>(); });
    }
}

void SettingsButton::OnDestroy() {
    // Asks the reference again, because the button can be gone before this component is.
    if (engine::Button* button = _button.Get()) {
        button->onClick.RemoveListener(listener_);
    }
}

void SettingsButton::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_button);
}

}  // namespace game
