// BuyMetroStep — the first purchase: the hand on the price button over the station on offer,
// until that station is open (bought for money, or for a watched advertisement).
//
// It can always start; it waits for the stations controller to offer a station, then moves the
// hand under the price button (`m_BuyPopup`), at its centre, so the hand goes wherever the button
// goes and is drawn over it. When the station stays out of the visible part of the map for a
// while (the player dragged the map away), the camera brings it back.
//
// Frame phase: the routine in the Routines phase; the camera check in LateUpdate.
#pragma once

#include "engine/core/Ref.h"
#include "game/tutorial/BaseTutorialStep.h"

namespace game {

class StationMetro;
class StationsController;

class BuyMetroStep : public BaseTutorialStep {
public:
    /// The price button's rectangle; the hand is placed inside it.
    engine::RectTransform* m_BuyPopup = nullptr;

    bool CanStart() override { return true; }
    engine::Routine ShowTutorial() override;
    /// The price button, while the hand is on it.
    engine::GameObject* PointedObject() override;

    void LateUpdate() override;

private:
    static StationsController* Controller();

    engine::Ref<StationMetro> station_;
};

}  // namespace game
