// SpeedBonusController — the timed speed bonus: while it runs, trains run three times as fast. Its
// offer first appears 30 s after the start of the run and waits until pressed; a start from the
// popup runs 60 s.
//
// `Modifier` is what the train speed (GameManager::SpeedTrain) multiplies by: 3 while the
// registered controller's bonus runs, else 1 (also without one). `Init` registers the controller;
// the game manager's start-up does it, before anything reads the modifier.
#pragma once

#include "engine/core/Ref.h"
#include "game/rewards/BonusController.h"

namespace game {

class SpeedBonusController : public BonusController {
public:
    static constexpr float kActiveModifier = 3.0f;

    SpeedBonusController() = default;

    /// 3.0 while the registered controller's bonus runs, else 1.0.
    static float Modifier();
    /// Registers this controller as the one Modifier reads.
    void Init();

    float OfferDuration() const override { return 0.0f; }
    float FirstShowTime() const override { return 30.0f; }
    int StartDuration() const override { return 60; }

private:
    static inline engine::Ref<SpeedBonusController> m_Instance;
};

}  // namespace game
