// RewardedAdButton — the one control through which the game trades a reward for a watched
// rewarded advertisement: a kit button (it shrinks while pressed) that shows whether an
// advertisement is ready, asks the ad manager for one when pressed and raises `Rewarded` once
// for every advertisement watched to the end. It knows nothing of the reward: each owner
// subscribes to `Rewarded` and grants its own.
//
// Every frame it asks the ad manager whether a rewarded advertisement is loaded (none without
// an ad manager) and shows the answer: ready, the image in the colour it had at creation, the
// advertisement's mark `m_Ad` shown; not ready, the image tinted `m_Inactive`, the "loading"
// mark `m_Loading` shown. The button stays pressable either way; a press while none is ready
// does nothing. A press while one is ready asks AdsManager::ShowRewardedWithSubstitution with
// this button's object as the instigator; its callback raises `Rewarded` when it says true, and
// nothing when the player closed the advertisement early or it failed. The readiness starts
// true, so a press before the first frame already asks.
//
// Frame phase: Update (readiness); presses in the Input phase; the callback arrives in the ad
// network's Update phase. Never: grants anything itself, or raises `Rewarded` for an
// advertisement whose button is gone (the ad manager drops the callback of a destroyed
// instigator, and the callback holds the button weakly besides).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/ScalableButton.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class RewardedAdButton : public ScalableButton {
public:
    RewardedAdButton() = default;
    RewardedAdButton(const RewardedAdButton&) = delete;
    RewardedAdButton& operator=(const RewardedAdButton&) = delete;

    /// Raised once per advertisement watched to the end.
    engine::Event<> Rewarded;

    // ---- set in the scene -------------------------------------------------------------------
    /// Sent with every request (the analytics' placement name); empty until set.
    std::string m_Placement;
    engine::Color m_Inactive = engine::Color::White();
    engine::Ref<engine::GameObject> m_Loading;
    engine::Ref<engine::GameObject> m_Ad;
    /// The image tinted by readiness; empty: the image on this object.
    engine::Ref<engine::Image> m_Image;

    /// Binds `reward` to `Rewarded` for as long as the button lives (what the scene builder
    /// wires for an owner that keeps no subscription of its own).
    void BindReward(std::function<void()> reward);

    /// Replaces the placement for all later requests.
    void OverridePlacement(const std::string& placement) { m_Placement = placement; }
    bool IsAdReady() const { return _isAdReady; }
    /// Stores the readiness and shows it.
    void SetIsAdReady(bool ready);

    /// The press: a request when an advertisement is ready, else nothing.
    void Click();
    /// The end of a request: `Rewarded` when `bSuccess`.
    void OnAdFinished(bool bSuccess);

    void Awake() override;
    void Update() override;

private:
    engine::Image* TintedImage() const;

    engine::Color _active = engine::Color::White();
    bool _isAdReady = true;
    std::vector<engine::Subscription> bound_;
};

}  // namespace game
