/*
 * Writes a freshly drawn sum to the label; without a label or a function nothing is drawn.
 */
#include "game/rewards/VipBonusPopup.h"

#include "engine/ui/TextLabel.h"
#include "game/metro/Utils.h"

namespace game {

void VipBonusPopup::UpdateView() {
    engine::TextLabel* text = m_RewardText.Get();
    if (text != nullptr && m_Reward) {
        text->text = Utils::Format(m_Reward());
    }
}

}  // namespace game
