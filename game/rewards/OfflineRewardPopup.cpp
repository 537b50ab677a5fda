/*
 * Binds one offline sum to two buttons, each of which runs the caller's callback and then closes
 * the popup. The popup only shows the amounts; adding money is left to the callbacks. SetData
 * unbinds first, so it can be called again with a new sum.
 */
#include "game/rewards/OfflineRewardPopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/metro/Utils.h"
#include "game/rewards/RewardedAdButton.h"

namespace game {

void OfflineRewardPopup::SetData(double reward, std::function<void()> claim,
                                 std::function<void()> claimTriple) {
    tripleSubscription_.Reset();
    if (engine::Button* button = _claimButton.Get(); button != nullptr && claimListener_ != 0) {
        button->onClick.RemoveListener(claimListener_);  // the click sound's listener stays
    }
    claimListener_ = 0;
    // Negated so that NaN, which fails the comparison, also ends here. The unbinding above has
    // already run, so no earlier claim stays bound.
    if (!(reward > 0.0)) {
        Close();
        return;
    }
    if (RewardedAdButton* triple = _rewardedAdButton.Get()) {
        tripleSubscription_ = triple->Rewarded.Subscribe([this, claimTriple] {
            claimTriple();
            Close();
        });
    }
    if (engine::Button* button = _claimButton.Get()) {
        claimListener_ = button->onClick.AddListener([this, claim] {
            claim();
            Close();
        });
    }
    if (engine::TextLabel* text = _offlineTripleRewardText.Get()) {
        text->text = Utils::Format(reward * 3.0);
    }
    if (engine::TextLabel* text = _offlineRewardText.Get()) {
        text->text = Utils::Format(reward);
    }
}

}  // namespace game
