/*
 * Connects the Button on the control's own object to the subclass's OnClick. Without a Button,
 * Start logs an error and SetButtonEnabled does nothing.
 */
#include "game/ads/SampleAdControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace Tarnwick {

void SampleAdControl::Start() {
    m_button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    if (engine::Button* button = m_button.Get()) {
        button->onClick.AddListener([this] { OnClick(); });
    } else {
        engine::Log::Error("[Tarnwick] Please add a Button component!");
    }
}

// Looks the button up on each call, since it can be gone by then.
void SampleAdControl::SetButtonEnabled(bool enabled) const {
    if (engine::Button* button = m_button.Get()) {
        button->SetInteractable(enabled);
    }
}

}  // namespace Tarnwick
