/*
 * Holds the hand on an upgrade card until the price returned by the derived step's UpgradePrice
 * rises. The routine does the waiting, while LateUpdate places the hand again each frame.
 */
#include "game/tutorial/GlobalUpgradeStep.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

engine::Routine GlobalUpgradeStep::ShowTutorial() {
    // The price at the start is the baseline: from 100, another reading of 100 keeps waiting and
    // 115 ends the step.
    const double began = UpgradePrice();
    pointing_ = true;
    engine::Routine pointing = Manager->PointerTo(
        TargetPoint(), [this, began] { return UpgradePrice() > began; }, nullptr, 0.0f);
    co_await std::move(pointing);
    pointing_ = false;
}

engine::GameObject* GlobalUpgradeStep::PointedObject() {
    // pointing_ stays true if the routine is stopped midway, so Running() is checked too.
    return pointing_ && Running() && m_Button != nullptr ? &m_Button->GetGameObject() : nullptr;
}

void GlobalUpgradeStep::LateUpdate() {
    if (pointing_ && Running() && Manager->Pointer() != nullptr) {
        Manager->Pointer()->SetAnchoredPosition(TargetPoint());
    }
}

engine::Vector2 GlobalUpgradeStep::TargetPoint() const {
    const engine::RectTransform* card =
        m_Button != nullptr ? m_Button->GetComponent<engine::RectTransform>() : nullptr;
    return card != nullptr ? PointerPointOf(ScreenPointOf(*card, m_TargetAt)) : engine::Vector2{};
}

}  // namespace game
