// EffectDisable — hides the money pop-up when its animation ends.
#pragma once

#include "engine/core/Component.h"

namespace game {

class EffectDisable : public engine::Component {
public:
    /// Deactivates this component's own object.
    void Hide();
};

}  // namespace game
