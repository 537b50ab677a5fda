// FitToLayoutArea — keeps a popup's panel inside the screen's layout area (its safe area less the
// ad banner's strip): centred in it, and scaled down, never up, where the area is shorter or
// narrower than the panel with its margin. So a popup is whole behind a notch, above a banner and
// on every screen shape, without a layout per screen.
//
// Frame phase: OnEnable and LateUpdate while shown (a few multiplications).
#pragma once

#include "engine/core/Component.h"

namespace game {

class FitToLayoutArea : public engine::Component {
public:
    float margin = 24.0f;  ///< canvas units kept free around the panel

    void Fit();
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
};

}  // namespace game
