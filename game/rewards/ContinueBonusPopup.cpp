/*
 * Forwards the ad button's reward as the popup's own event before closing, and writes the caption
 * with the length that BonusView passes on from the controller.
 */
#include "game/rewards/ContinueBonusPopup.h"

#include <string>

#include "engine/ui/TextLabel.h"
#include "game/rewards/RewardedAdButton.h"

namespace game {

void ContinueBonusPopup::Awake() {
    BasePopup::Awake();
    if (RewardedAdButton* button = m_Rewarded.Get()) {
        adRewarded_ = button->Rewarded.Subscribe([this] {
            Rewarded.Raise();
            Close();
        });
    }
}

void ContinueBonusPopup::UpdateRewardedBonus(int time) {
    if (engine::TextLabel* text = m_BonusTime.Get()) {
        text->text = "+" + std::to_string(time) + " seconds";
    }
}

}  // namespace game
