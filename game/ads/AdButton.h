// AdButton — a sample control: a button that asks for a rewarded advertisement and logs what
// came of it. Not used by the game's own screens.
//
// The button is disabled while the advertisement runs and enabled again when it ends, or at
// once when none was shown.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Tarnwick {

class AdButton : public engine::Component {
public:
    std::string m_placement = "revive_hero";

    void Start() override;
    void OnClick();

private:
    engine::Ref<engine::Button> m_button;
};

}  // namespace Tarnwick
