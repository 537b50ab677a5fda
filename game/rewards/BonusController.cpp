/*
 * Schedules one timed bonus by driving its view and reacting to events. Update shows the offer
 * when it is due; a reward from the popup goes to ActivateBonus, a reward from the view to
 * OnRewarded, and the view's Hid event to OnHid, which sets the time of the next offer. The view
 * reads activeDuration_ through a callback, so raising that field is what extends a running bonus.
 */
#include "game/rewards/BonusController.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "game/rewards/BonusPopup.h"
#include "game/rewards/BonusView.h"

namespace game {

int BonusController::BonusTime() const {
    const int last = static_cast<int>(kBonusTimes.size()) - 1;
    // Step 1 gives 150; step 7 is cut to index 4 and gives 300.
    return kBonusTimes[static_cast<std::size_t>(std::min(m_BonusTimeStep, last))];
}

bool BonusController::CanShow() const {
    const BonusView* view = m_View.Get();
    return view != nullptr && !view->Active() && GetRuntime().Clock().Time() >= m_ShowTime;
}

void BonusController::Awake() {
    m_ShowTime = FirstShowTime();
    if (BonusPopup* popup = m_Popup.Get()) {
        popupRewarded_ = popup->Rewarded.Subscribe([this] { ActivateBonus(); });
    }
    if (BonusView* view = m_View.Get()) {
        viewHid_ = view->Hid.Subscribe([this] { OnHid(); });
        viewRewarded_ = view->Rewarded.Subscribe([this] { OnRewarded(); });
    }
    activeDuration_ = static_cast<float>(StartDuration());
}

void BonusController::Update() {
    if (CanShow()) {
        m_View.Get()->Show(OfferDuration());
        m_BonusTimeStep = 0;
    }
}

void BonusController::ActivateBonus() {
    bonusActive_ = true;
    BonusView* view = m_View.Get();
    if (view != nullptr) {
        // With a duration of −1 the view hides inside this call, so OnHid has already cleared
        // bonusActive_ when ApplyBonus runs.
        view->Activate([this] { return activeDuration_; });
        view->UpdateRewardedBonus(BonusTime());
    }
    ApplyBonus();
}

void BonusController::OnRewarded() {
    if (bonusActive_) {
        activeDuration_ += static_cast<float>(BonusTime());
    } else {
        activeDuration_ = static_cast<float>(BonusTime());
        if (BonusView* view = m_View.Get()) {
            view->Show(OfferDuration());
        }
        ActivateBonus();
    }
    // Raised after the length was used: the first extension adds 120, then the view announces 150.
    ++m_BonusTimeStep;
    if (BonusView* view = m_View.Get()) {
        view->UpdateRewardedBonus(BonusTime());
    }
}

void BonusController::OnHid() {
    bonusActive_ = false;
    m_ShowTime = GetRuntime().Clock().Time() + HIDDEN_PERIOD;
    activeDuration_ = static_cast<float>(StartDuration());
}

}  // namespace game
