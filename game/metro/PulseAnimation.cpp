/*
 * Takes the scale's x when first shown and applies it to all three axes on later showings and
 * hidings, so a swing cut short does not become the new resting scale.
 */
#include "game/metro/PulseAnimation.h"

#include "engine/tween/TweenScheduler.h"
#include "game/common/AccessOptions.h"

namespace game {

void PulseAnimation::OnEnable() {
    engine::Transform& t = GetTransform();
    if (restScale_ == 0.0f) {
        restScale_ = t.LocalScale().x;
    }
    t.SetLocalScale({restScale_, restScale_, restScale_});
    if (AccessOptions::Of(GetRuntime()).ReducedMotion()) {
        return;  // the hint stays still
    }
    // From a resting scale of 1, the defaults swing to 1.25 in 0.6 seconds and back in the next
    // 0.6.
    engine::Tweens(*this)
        .Scale(t, restScale_ * factor, seconds)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(this);
}

void PulseAnimation::OnDisable() {
    engine::Tweens(*this).KillTweensOf(GetTransform());
    if (restScale_ != 0.0f) {
        GetTransform().SetLocalScale({restScale_, restScale_, restScale_});
    }
}

}  // namespace game
