// VipBonusPopup — the popup of the vip bonus: it shows the sum the advertisement pays. Each
// showing draws a new sum through `m_Reward` (the controller keeps it as the one to pay), so
// the amount paid is always the one shown last.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "game/rewards/BonusPopup.h"

namespace engine {
class TextLabel;
}

namespace game {

class VipBonusPopup : public BonusPopup {
public:
    engine::Ref<engine::TextLabel> m_RewardText;
    /// Draws the sum to show and pay; set by the vip controller's Init.
    std::function<double()> m_Reward;

    void Init(std::function<double()> reward) { m_Reward = std::move(reward); }
    void UpdateView() override;
};

}  // namespace game
