// BonusPopup — the popup that starts a timed bonus: a watched advertisement on its rewarded-ad
// button raises `Rewarded` and closes it. Closed any other way it grants nothing. The three
// kinds (SpeedBonusPopup, MoneyBonusPopup, VipBonusPopup) exist so the popup root can show
// each by its type.
//
// Frame phase: Awake (binding, at its first showing); the reward arrives in the ad network's
// Update phase.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/shell/BasePopup.h"

namespace game {

class RewardedAdButton;

class BonusPopup : public BasePopup {
public:
    BonusPopup(const BonusPopup&) = delete;
    BonusPopup& operator=(const BonusPopup&) = delete;

    engine::Ref<RewardedAdButton> m_Rewarded;
    /// A watched advertisement earned the bonus.
    engine::Event<> Rewarded;

    void Awake() override;

protected:
    BonusPopup() = default;

private:
    engine::Subscription adRewarded_;
};

}  // namespace game
