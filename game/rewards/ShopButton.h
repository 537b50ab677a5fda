// ShopButton — the button that opens the free-money popup. Every 5 s of game time it shows its
// badge exactly while a free collection is possible, and then, at most every 25 s, it gives
// itself a shake (a punch rotation of 5 degrees about the screen's axis, 1 s, 6 swings).
//
// Frame phase: Update; the press in the Input phase; the shake in the Tweens phase.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class ShopButton : public engine::Component {
public:
    static constexpr float kCheckInterval = 5.0f;
    static constexpr float kShakeInterval = 25.0f;
    static constexpr float kShakeDegrees = 5.0f;
    static constexpr float kShakeSeconds = 1.0f;
    static constexpr int kShakeSwings = 6;

    ShopButton() = default;
    ShopButton(const ShopButton&) = delete;
    ShopButton& operator=(const ShopButton&) = delete;

    engine::Ref<engine::GameObject> _freeRewardMark;

    float NextAnimTime() const { return _nextAnimTime; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _nextAnimTime = 0.0f;
    float _nextCheckTime = 0.0f;
    engine::ListenerId clickListener_ = 0;
};

}  // namespace game
