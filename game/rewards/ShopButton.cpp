/*
 * Opens the shop popup on a press and, at timed checks, asks the runtime's free-money counters
 * whether to show the badge and shake. Awake keeps the listener id that OnDestroy needs to unhook
 * the press.
 */
#include "game/rewards/ShopButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenScheduler.h"
#include "engine/ui/Button.h"
#include "game/rewards/FreeMoneyCounters.h"
#include "game/rewards/ShopPopup.h"
#include "game/shell/Popup.h"

namespace game {

void ShopButton::Awake() {
    if (engine::Button* button = GetComponent<engine::Button>()) {
        clickListener_ = button->onClick.AddListener([] { Popup::Show<ShopPopup>(); });
    }
}

void ShopButton::OnDestroy() {
    if (engine::Button* button = GetComponent<engine::Button>();
        button != nullptr && clickListener_ != 0) {
        button->onClick.RemoveListener(clickListener_);
    }
    clickListener_ = 0;
}

void ShopButton::Update() {
    const float now = GetRuntime().Clock().Time();
    if (now < _nextCheckTime) {
        return;
    }
    _nextCheckTime = now + kCheckInterval;
    const bool can = FreeMoneyCounters::Of(GetRuntime()).CanCollectFreeReward();
    if (engine::GameObject* mark = _freeRewardMark.Get()) {
        mark->SetActive(can);
    }
    // A shake can start only on a check, so the gap is 25 s or a little more: after one at 2 s, it
    // waits for the first check at or after 27 s.
    if (can && now >= _nextAnimTime) {
        _nextAnimTime = now + kShakeInterval;
        engine::Tweens(*this)
            .PunchRotation(GetTransform(), {0.0f, 0.0f, kShakeDegrees}, kShakeSeconds, kShakeSwings,
                           1.0f)
            .SetTarget(this);
    }
}

}  // namespace game
