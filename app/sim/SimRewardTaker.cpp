/*
 * Finds the reward popups and bonus offers of the running scene and presses their buttons, trying
 * offline reward, open bonus popups and new offers in that order. A step that returns true ends
 * the look, so at most one button is pressed. The only state carried between looks is the count of
 * advertisements asked for and the time the offline popup was first seen.
 */
#include "app/sim/SimRewardTaker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/rewards/BonusPopup.h"
#include "game/rewards/BonusView.h"
#include "game/rewards/ContinueBonusPopup.h"
#include "game/rewards/OfflineRewardPopup.h"
#include "game/rewards/RewardedAdButton.h"

namespace sim {
namespace {

bool AdReady() {
    return Tarnwick::AdsManager::HasLoadedAd(Tarnwick::EAdType::REWARDED, true);
}

// An active object under an inactive parent counts as hidden.
bool Shown(const engine::Component& c) {
    return c.GetGameObject().ActiveInHierarchy();
}

}  // namespace

bool SimRewardTaker::Look() {
    return TakeOfflineReward() || AnswerBonusPopup() || PressBonusOffer();
}

bool SimRewardTaker::TakeOfflineReward() {
    for (game::OfflineRewardPopup* popup : rt_->FindComponents<game::OfflineRewardPopup>()) {
        if (!Shown(*popup)) {
            continue;
        }
        const double now = rt_->Clock().UnscaledTimeAsDouble();
        // Starts the wait once per popup. First seen at 12.0 with no advertisement ready, the
        // single amount is claimed at the first look from 22.0 on.
        if (offlineSeenAt_ < 0.0) {
            offlineSeenAt_ = now;
        }
        game::RewardedAdButton* triple = popup->_rewardedAdButton.Get();
        if (triple != nullptr && AdReady()) {
            ++adsRequested_;
            triple->Click();
        } else if (now - offlineSeenAt_ >= kOfflineAdWaitSeconds) {
            if (engine::Button* claim = popup->_claimButton.Get()) {
                claim->onClick.Invoke();
            }
        }
        // True even while only waiting, which holds back the other steps and the bot's purchases.
        return true;
    }
    // No popup is shown, so the next one gets its full wait.
    offlineSeenAt_ = -1.0;
    return false;
}

bool SimRewardTaker::AnswerBonusPopup() {
    const auto watch = [this](game::RewardedAdButton* button) {
        if (button == nullptr || !AdReady()) {
            return false;  // the popup waits for the next look
        }
        ++adsRequested_;
        button->Click();
        return true;
    };
    for (game::BonusPopup* popup : rt_->FindComponents<game::BonusPopup>()) {
        if (Shown(*popup) && watch(popup->m_Rewarded.Get())) {
            return true;
        }
    }
    for (game::ContinueBonusPopup* popup : rt_->FindComponents<game::ContinueBonusPopup>()) {
        if (Shown(*popup) && watch(popup->m_Rewarded.Get())) {
            return true;
        }
    }
    return false;
}

bool SimRewardTaker::PressBonusOffer() {
    if (!AdReady()) {
        return false;
    }
    for (game::BonusView* view : rt_->FindComponents<game::BonusView>()) {
        if (view->IsInteractable()) {  // the offer look; a running bonus cannot be pressed
            view->OnClick();
            return true;
        }
    }
    return false;
}

}  // namespace sim
