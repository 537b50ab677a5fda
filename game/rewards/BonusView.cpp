/*
 * Runs the two looks of a bonus indicator as routines. Show starts the draining ring of the offer,
 * Activate the countdown of a running bonus, and both end in Hide, which stops the routines and
 * the pulse and raises Hid. Rewards from the ad button or the continue popup only raise Rewarded;
 * a listener lengthens the time, and the countdown notices because it asks for the duration each
 * frame.
 */
#include "game/rewards/BonusView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenScheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/rewards/ContinueBonusPopup.h"
#include "game/rewards/CountdownText.h"
#include "game/rewards/MoneyBonusPopup.h"
#include "game/rewards/MoneyContinueBonusPopup.h"
#include "game/rewards/RewardedAdButton.h"
#include "game/rewards/SetVisible.h"
#include "game/rewards/SpeedBonusPopup.h"
#include "game/rewards/SpeedContinueBonusPopup.h"
#include "game/rewards/VipBonusPopup.h"
#include "game/shell/Popup.h"

namespace game {

bool BonusView::Active() const {
    return GetGameObject().ActiveSelf();
}

void BonusView::Awake() {
    ScalableButton::Awake();
    onClick.AddListener([this] { OnClick(); });
    if (RewardedAdButton* button = m_RewardedAdButton.Get()) {
        adRewarded_ = button->Rewarded.Subscribe([this] { Rewarded.Raise(); });
    }
    if (ContinueBonusPopup* popup = m_ContinuePopup.Get()) {
        continueRewarded_ = popup->Rewarded.Subscribe([this] { Rewarded.Raise(); });
    }
    // Kept so that StopAlert can restore the colour after a pulse.
    if (const engine::TextLabel* timer = m_Timer.Get()) {
        m_StartTimerColor = timer->color;
    }
}

void BonusView::OnDestroy() {
    StopAlert();
}

void BonusView::Show(float duration) {
    SetVisible(m_OfferState, true);
    SetVisible(m_ActiveState, false);
    GetGameObject().SetActive(true);
    SetInteractable(true);
    if (engine::Image* fill = m_Fill.Get()) {
        fill->fillAmount = 1.0f;
    }
    // With a duration of 0 no routine starts, so the ring stays full and the offer waits for a
    // press.
    if (duration > 0.0f) {
        StartRoutine(OfferRoutine(duration));
    }
}

engine::Routine BonusView::OfferRoutine(float duration) {
    float passed = 0.0f;
    while (passed < duration) {
        if (engine::Image* fill = m_Fill.Get()) {
            fill->fillAmount = 1.0f - passed / duration;
        }
        passed += GetRuntime().Clock().DeltaTime();
        co_await engine::NextFrame{};
    }
    Hide();
}

void BonusView::OnClick() {
    switch (m_Type) {
        case BonusType::Vip:
            Popup::Show<VipBonusPopup>();
            break;
        case BonusType::Money:
            Popup::Show<MoneyBonusPopup>();
            break;
        case BonusType::Speed:
            Popup::Show<SpeedBonusPopup>();
            break;
    }
    Hide();
}

void BonusView::Activate(std::function<float()> duration) {
    GetGameObject().SetActive(true);
    // A value of 0 or below, such as −1, ends the bonus without a countdown.
    if (duration() > 0.0f) {
        SetInteractable(false);
        SetVisible(m_OfferState, false);
        SetVisible(m_ActiveState, true);
        StartRoutine(ActiveRoutine(std::move(duration)));
    } else {
        Hide();
    }
}

engine::Routine BonusView::ActiveRoutine(std::function<float()> duration) {
    float passed = 0.0f;
    while (passed < duration()) {
        // Whole seconds also drive the alert: 15.9 left counts as 15 and starts nothing, 14.9
        // counts as 14 and does. At exactly 15 neither branch below runs, so the pulse stays as it
        // is.
        const float remaining = std::trunc(duration() - passed);
        if (engine::TextLabel* timer = m_Timer.Get()) {
            timer->text = CountdownText::Of(static_cast<std::int64_t>(remaining));
        }
        passed += GetRuntime().Clock().DeltaTime();
        // alerting_ makes the popup open once per entry, not every frame. With 14 s left, an
        // extension of 120 s brings the count to about 134, and the other branch ends the pulse,
        // ready for a later entry.
        if (remaining < kAlertSeconds && !alerting_) {
            StartAlert();
            ShowContinuePopup();
        } else if (remaining > kAlertSeconds && alerting_) {
            StopAlert();
        }
        co_await engine::NextFrame{};
    }
    Hide();
}

void BonusView::StartAlert() {
    engine::TextLabel* timer = m_Timer.Get();
    // Set even without a timer label, otherwise ActiveRoutine would open the continue popup again
    // every frame.
    alerting_ = true;
    if (timer == nullptr) {
        return;
    }
    m_AlertSeq =
        engine::Tweens(*this)
            .ColorTo(
                *timer, [timer] { return timer->color; },
                [timer](engine::Color c) { timer->color = c; }, m_AlertColor, kAlertPulseSeconds)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetTarget(this);
}

void BonusView::StopAlert() {
    alerting_ = false;
    // Killed before the colour is restored, or the tween would go on overwriting it.
    m_AlertSeq.Kill();
    if (engine::TextLabel* timer = m_Timer.Get()) {
        timer->color = m_StartTimerColor;
    }
}

void BonusView::ShowContinuePopup() {
    switch (m_Type) {
        case BonusType::Money:
            Popup::Show<MoneyContinueBonusPopup>();
            break;
        case BonusType::Speed:
            Popup::Show<SpeedContinueBonusPopup>();
            break;
        case BonusType::Vip:
            break;
    }
}

void BonusView::Hide() {
    StopAllRoutines();
    GetGameObject().SetActive(false);
    StopAlert();
    // Raised last, so that listeners find the view already hidden and its routines stopped.
    Hid.Raise();
}

void BonusView::UpdateRewardedBonus(int bonus) {
    if (engine::TextLabel* label = m_TimeBonus.Get()) {
        label->text = "+" + std::to_string(bonus) + "s";
    }
    if (ContinueBonusPopup* popup = m_ContinuePopup.Get()) {
        popup->UpdateRewardedBonus(bonus);
    }
}

}  // namespace game
