#include "game/metro/MoneyPopupAnimation.h"

#include "engine/tween/TweenScheduler.h"
#include "game/metro/EffectDisable.h"

namespace game {

void MoneyPopupAnimation::OnEnable() {
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(restPosition);
    engine::Tweens(*this)
        .LocalMove(t, restPosition + rise, seconds)
        .SetTarget(this)
        .OnComplete([this] {
            if (auto* disable = GetComponent<EffectDisable>()) {
                disable->Hide();
            }
        });
}

void MoneyPopupAnimation::OnDisable() {
    engine::Tweens(*this).KillTweensOf(GetTransform());
}

}  // namespace game
