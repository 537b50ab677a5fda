/*
 * Finds the next control that blocks the headless player and taps it over two calls of Step: the
 * first puts the finger down, the second lifts it. Waiting chooses the target afresh for each tap,
 * with a full-screen ad first, then the consent form, then the terms panel. The point is kept in
 * down_ between the two calls, and that field also tells Step which half of the tap is due.
 */
#include "app/sim/SimScreenTaps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Input.h"
#include "game/ads/AdsManager.h"
#include "game/consent/TermsAndPrivacyPolicyFlow.h"
#include "game/consent/UITermsPanel.h"
#include "sdk/ads/AdNetwork.h"

namespace sim {
namespace {

// A missing or inactive object, or one without a rectangle, gives no point, so callers can pass
// the result of a lookup unchecked.
std::optional<engine::Vector2> CentreOf(const engine::GameObject* object) {
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return std::nullopt;
    }
    const auto* rect = object->GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return std::nullopt;
    }
    return rect->ScreenPointOf({0.5f, 0.5f});
}

/// A rewarded card may be closed at any time, but closed early it pays nothing: the player
/// waits until its countdown reads the reward as earned.
bool RewardStillCounting(const engine::Runtime& rt) {
    const engine::GameObject* countdown = rt.FindPath(SimScreenTaps::kAdCountdown);
    const auto* label =
        countdown != nullptr ? countdown->GetComponent<engine::TextLabel>() : nullptr;
    // A missing countdown or label means nothing is counting, so an ad without one can be closed
    // as soon as its close control shows.
    return label != nullptr && label->text.starts_with("Reward in");
}

}  // namespace

bool SimScreenTaps::AdOnScreen() const {
    const adnet::AdNetwork* network = adnet::AdNetwork::Of(*rt_);
    return network != nullptr && network->IsFullScreenAdShowing();
}

std::optional<engine::Vector2> SimScreenTaps::Waiting() const {
    if (AdOnScreen()) {
        // Returns even with no point, so the controls below are not tried while an ad covers them.
        return RewardStillCounting(*rt_) ? std::nullopt : CentreOf(rt_->FindPath(kAdClose));
    }
    if (auto at = CentreOf(rt_->FindPath(kConsentButton))) {
        return at;
    }
    Tarnwick::AdsManager* ads = Tarnwick::AdsManager::Registered();
    const auto* flow =
        ads != nullptr ? ads->GetGameObject().GetComponent<Tarnwick::TermsAndPrivacyPolicyFlow>()
                       : nullptr;
    const Tarnwick::UITermsPanel* panel = flow != nullptr ? flow->TermsPanel() : nullptr;
    if (panel != nullptr && panel->AcceptButton.Get() != nullptr) {
        return CentreOf(&panel->AcceptButton.Get()->GetGameObject());
    }
    return std::nullopt;
}

bool SimScreenTaps::Step() {
    auto* input = rt_->GetService<engine::Input>();
    if (input == nullptr) {
        return false;
    }
    // Lifts at the remembered point, even if the control has moved or gone since the press.
    if (down_) {
        input->TouchUp(kFinger, *down_);
        down_.reset();
        return true;
    }
    down_ = Waiting();
    if (!down_) {
        return false;
    }
    input->TouchDown(kFinger, *down_);
    ++taps_;
    return true;
}

}  // namespace sim
