// MoneyPopupAnimation — the rise of a station's money pop-up: each time the pop-up object is
// switched on it starts at its resting place, rises for a while and then hides itself through
// its EffectDisable. A payment arriving while it is still rising only replaces the text.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class MoneyPopupAnimation : public engine::Component {
public:
    /// Local position the pop-up starts from.
    engine::Vector3 restPosition;
    /// Local offset it rises by (world units before the station's scale).
    engine::Vector3 rise{0.0f, 0.6f, 0.0f};
    /// Seconds of game time from showing to hiding.
    float seconds = 0.9f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
