/*
 * Times one showing of the pop-up: the hide follows the end of the rise or, with reduced motion, a
 * delayed call of equal length, so the text stays for `seconds` either way.
 */
#include "game/metro/MoneyPopupAnimation.h"

#include "engine/tween/TweenScheduler.h"
#include "game/common/AccessOptions.h"
#include "game/metro/EffectDisable.h"

namespace game {

void MoneyPopupAnimation::OnEnable() {
    engine::Transform& t = GetTransform();
    // An earlier rise may have left the object above its resting place.
    t.SetLocalPosition(restPosition);
    const auto hide = [this] {
        if (auto* disable = GetComponent<EffectDisable>()) {
            disable->Hide();
        }
    };
    if (AccessOptions::Of(GetRuntime()).ReducedMotion()) {
        // Shown as long, standing still.
        engine::Tweens(*this).DelayedCall(seconds, hide, false).SetTarget(this);
        return;
    }
    engine::Tweens(*this)
        .LocalMove(t, restPosition + rise, seconds)
        .SetTarget(this)
        .OnComplete(hide);
}

void MoneyPopupAnimation::OnDisable() {
    engine::Tweens(*this).KillTweensOf(GetTransform());
}

}  // namespace game
