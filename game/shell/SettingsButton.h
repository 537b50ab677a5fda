// SettingsButton — the button that opens the settings popup.
//
// At creation the click of `_button` (empty: the Button on this object) shows SettingsPopup
// through the popup root. The listener is removed when the component is destroyed.
//
// Frame phase: Awake; the popup opens in the Input phase with the click.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
}

namespace game {

class SettingsButton : public engine::Component {
public:
    engine::Ref<engine::Button> _button;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::ListenerId listener_ = 0;
};

}  // namespace game
