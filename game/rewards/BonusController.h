// BonusController — the schedule of one timed bonus: when its offer appears on the screen, how
// long it runs, and its extensions.
//
// Waiting: the view is hidden; from `m_ShowTime` on (first at FirstShowTime, game seconds since
// the start of the run) the offer shows and the extension step is reset. Pressing the offer
// opens the bonus popup and hides the view (the next offer then comes 70 s later); the popup's
// watched advertisement starts the bonus (ActivateBonus) for ActiveDuration (StartDuration
// seconds, 60 for speed and money; the vip bonus pays and ends at once). While it runs, each
// extension earned on the view (its continue popup) adds BonusTime seconds: 120, 150, 180,
// 240, then 300 for every later one. An extension earned while the bonus is not running starts
// it for BonusTime seconds. When the view hides (countdown over, offer timed out or pressed)
// the bonus ends and the next offer comes 70 s later. Nothing of this is saved.
//
// Frame phase: Update (the offer); the rest in the phases of the popup and view events.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace game {

class BonusPopup;
class BonusView;

class BonusController : public engine::Component {
public:
    /// Seconds between the end of an offer or a bonus and the next offer.
    static constexpr float HIDDEN_PERIOD = 70.0f;
    /// Extension lengths in seconds, by step; the last one repeats.
    static constexpr std::array<int, 5> kBonusTimes{120, 150, 180, 240, 300};

    BonusController(const BonusController&) = delete;
    BonusController& operator=(const BonusController&) = delete;

    // ---- set in the scene -------------------------------------------------------------------
    engine::Ref<BonusView> m_View;
    engine::Ref<BonusPopup> m_Popup;

    // ---- per kind -----------------------------------------------------------------------------
    /// Seconds an offer stays before it hides by itself; 0: it waits without limit.
    virtual float OfferDuration() const = 0;
    virtual float FirstShowTime() const = 0;
    /// Seconds a bonus started from the popup runs; −1: it ends at once.
    virtual int StartDuration() const = 0;
    /// What the bonus does when it starts.
    virtual void ApplyBonus() {}

    // ---- state ---------------------------------------------------------------------------------
    bool BonusActive() const { return bonusActive_; }
    float ActiveDuration() const { return activeDuration_; }
    float ShowTime() const { return m_ShowTime; }
    int BonusTimeStep() const { return m_BonusTimeStep; }
    /// The length of the next extension.
    int BonusTime() const;
    /// The view is hidden and the offer is due.
    bool CanShow() const;

    void ActivateBonus();
    /// An extension (or a start) earned on the view.
    void OnRewarded();
    void OnHid();

    void Awake() override;
    void Update() override;

protected:
    BonusController() = default;

private:
    bool bonusActive_ = false;
    float activeDuration_ = 0.0f;
    float m_ShowTime = 0.0f;
    int m_BonusTimeStep = 0;
    engine::Subscription popupRewarded_;
    engine::Subscription viewHid_;
    engine::Subscription viewRewarded_;
};

}  // namespace game
