/*
 * Polls for a loaded rewarded advertisement, shows the result on the button and, on a press, plays
 * the advertisement and raises Rewarded if it succeeded. The subscribers do the paying. Click goes
 * by the state that Update last stored.
 */
#include "game/rewards/RewardedAdButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"

namespace game {

using Tarnwick::AdsManager;
using Tarnwick::EAdType;

engine::Image* RewardedAdButton::TintedImage() const {
    if (engine::Image* image = m_Image.Get()) {
        return image;
    }
    return GetComponent<engine::Image>();
}

void RewardedAdButton::Awake() {
    ScalableButton::Awake();
    onClick.AddListener([this] { Click(); });
    if (const engine::Image* image = TintedImage()) {
        // The scene's colour is the ready look, so it must be read before SetIsAdReady first tints
        // the image.
        _active = image->color;
    }
}

void RewardedAdButton::BindReward(std::function<void()> reward) {
    bound_.push_back(Rewarded.Subscribe(std::move(reward)));
}

void RewardedAdButton::Update() {
    SetIsAdReady(AdsManager::HasLoadedAd(EAdType::REWARDED, true));
}

void RewardedAdButton::SetIsAdReady(bool ready) {
    _isAdReady = ready;
    if (engine::Image* image = TintedImage()) {
        image->color = ready ? _active : m_Inactive;
    }
    if (engine::GameObject* loading = m_Loading.Get()) {
        loading->SetActive(!ready);
    }
    if (engine::GameObject* ad = m_Ad.Get()) {
        ad->SetActive(ready);
    }
}

void RewardedAdButton::Click() {
    if (!_isAdReady) {
        return;
    }
    // The result arrives through a callback, by which time the button may be gone; the Ref then
    // gives null and nothing is raised.
    engine::Ref<RewardedAdButton> self(this);
    AdsManager::ShowRewardedWithSubstitution(
        &GetGameObject(),
        [self](bool bSuccess) {
            if (RewardedAdButton* button = self.Get()) {
                button->OnAdFinished(bSuccess);
            }
        },
        m_Placement);
}

void RewardedAdButton::OnAdFinished(bool bSuccess) {
    if (bSuccess) {
        Rewarded.Raise();
    }
}

}  // namespace game
