// BonusView — the on-screen indicator of one timed bonus, a kit button with two looks: the
// offer (press it to open the bonus popup) and the running bonus (a countdown that cannot be
// pressed).
//
// `Show(duration)` shows the offer; with a duration above 0 its ring (`m_Fill`) drains over
// that many seconds and the view hides at the end. A press opens the popup of its type and
// hides the view. `Activate(duration)` shows the running look while `duration()` (read anew
// every frame, so an extension takes effect at once) is above 0, else hides at once; the
// countdown reads "mm:ss" ("hh:mm:ss" from an hour on). In its last 15 s the timer pulses
// towards red and the continue popup of its type opens, once per entry into those seconds; an
// extension that takes it above 15 s stops the pulse. `Hide` stops both, hides the view and
// raises `Hid`. `Rewarded` is an extension earned through the view (its continue popup, or its
// own rewarded-ad button where it has one).
//
// Frame phase: the routine phase (the two countdowns); presses in the Input phase; the pulse
// in the Tweens phase.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/rewards/BonusType.h"
#include "game/ui/ScalableButton.h"

namespace engine {
class GameObject;
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class ContinueBonusPopup;
class RewardedAdButton;

class BonusView : public ScalableButton {
public:
    /// Remaining seconds below which the timer pulses and the continue popup opens.
    static constexpr float kAlertSeconds = 15.0f;
    static constexpr float kAlertPulseSeconds = 1.0f;

    BonusView() = default;
    BonusView(const BonusView&) = delete;
    BonusView& operator=(const BonusView&) = delete;

    /// An extension was earned through this view.
    engine::Event<> Rewarded;
    /// The view has just been hidden.
    engine::Event<> Hid;

    // ---- set in the scene -------------------------------------------------------------------
    BonusType m_Type = BonusType::Speed;
    engine::Ref<engine::Image> m_Fill;
    engine::Ref<engine::TextLabel> m_Timer;
    /// Optional: the length of the next extension, "+{0}s".
    engine::Ref<engine::TextLabel> m_TimeBonus;
    engine::Ref<engine::GameObject> m_OfferState;
    engine::Ref<engine::GameObject> m_ActiveState;
    /// Optional: extends the bonus directly.
    engine::Ref<RewardedAdButton> m_RewardedAdButton;
    /// Optional: the continue popup of this bonus.
    engine::Ref<ContinueBonusPopup> m_ContinuePopup;
    engine::Color m_AlertColor = engine::Color::White();

    /// The view's object is itself active.
    bool Active() const;
    void Show(float duration);
    void Activate(std::function<float()> duration);
    void Hide();
    void UpdateRewardedBonus(int bonus);
    void ShowContinuePopup();
    void OnClick();
    /// The pulse of the last seconds is playing.
    bool Alerting() const { return alerting_; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine OfferRoutine(float duration);
    engine::Routine ActiveRoutine(std::function<float()> duration);
    void StartAlert();
    void StopAlert();

    engine::Color m_StartTimerColor = engine::Color::White();
    engine::Tween m_AlertSeq;
    bool alerting_ = false;
    engine::Subscription adRewarded_;
    engine::Subscription continueRewarded_;
};

}  // namespace game
