// PulseAnimation — a hint that breathes: while its object is shown, the scale swings between
// its resting scale and `factor` times it, back and forth, until the object is hidden.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PulseAnimation : public engine::Component {
public:
    float factor = 1.25f;  ///< largest scale, as a multiple of the resting scale
    float seconds = 0.6f;  ///< one swing, game time

    void OnEnable() override;
    void OnDisable() override;

private:
    float restScale_ = 0.0f;  // 0 until first shown
};

}  // namespace game
