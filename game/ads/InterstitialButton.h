// InterstitialButton — a sample control: a button that asks for an interstitial under the
// policy and logs what came of it (shown, not loaded, or how long the cooldown still runs).
// Not used by the game's own screens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Tarnwick {

class InterstitialButton : public engine::Component {
public:
    static constexpr const char* kPlacement = "inter_placement";

    void Start() override;
    void OnClick();

private:
    engine::Ref<engine::Button> m_button;
};

}  // namespace Tarnwick
