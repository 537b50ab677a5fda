// ContinueBonusPopup — the offer to extend a running bonus, opened in its last 15 seconds: a
// watched advertisement on its rewarded-ad button raises `Rewarded` and closes it. Its caption
// says how long the extension is ("+120 seconds"). The two kinds (SpeedContinueBonusPopup,
// MoneyContinueBonusPopup) exist so the popup root can show each by its type.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/shell/BasePopup.h"

namespace engine {
class TextLabel;
}

namespace game {

class RewardedAdButton;

class ContinueBonusPopup : public BasePopup {
public:
    ContinueBonusPopup(const ContinueBonusPopup&) = delete;
    ContinueBonusPopup& operator=(const ContinueBonusPopup&) = delete;

    engine::Ref<RewardedAdButton> m_Rewarded;
    engine::Ref<engine::TextLabel> m_BonusTime;
    /// A watched advertisement earned the extension.
    engine::Event<> Rewarded;

    /// The caption: "+{time} seconds".
    void UpdateRewardedBonus(int time);
    void Awake() override;

protected:
    ContinueBonusPopup() = default;

private:
    engine::Subscription adRewarded_;
};

}  // namespace game
