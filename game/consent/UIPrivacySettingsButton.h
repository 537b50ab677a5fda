// UIPrivacySettingsButton — the settings button that reopens the consent service's privacy
// options, shown only where the player's region requires them.
//
// Frame phase: Awake binds the click (Input phase); OnEnable shows or hides its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
}

namespace Tarnwick {

class UIPrivacySettingsButton : public engine::Component {
public:
    UIPrivacySettingsButton() = default;
    UIPrivacySettingsButton(const UIPrivacySettingsButton& other) : engine::Component(other) {}

    void OnPrivacyButtonClick();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> m_button;
    engine::ListenerId m_listener = 0;
};

}  // namespace Tarnwick
