/*
 * Passes the ad button's reward on as the popup's own event, raising it before the popup closes.
 */
#include "game/rewards/BonusPopup.h"

#include "game/rewards/RewardedAdButton.h"

namespace game {

void BonusPopup::Awake() {
    BasePopup::Awake();
    if (RewardedAdButton* button = m_Rewarded.Get()) {
        adRewarded_ = button->Rewarded.Subscribe([this] {
            Rewarded.Raise();
            Close();
        });
    }
}

}  // namespace game
