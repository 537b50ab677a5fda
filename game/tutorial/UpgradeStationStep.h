// UpgradeStationStep — a station's own upgrade: once the seats have evolved (metro level above
// 11), the hand shows the cheapest station to upgrade, then, once its panel is open, the panel's
// passenger upgrade, until that station's level is above 0.
//
// The station: among the open stations of the current level at level 0, the one with the lowest
// passenger upgrade price, the first in line and point order on a tie. Without one the step is
// done at once. The camera moves to it and its hint ring pulses while the step runs.
//
// The hand follows what it points at every frame, so it stays on it while the camera moves:
//   first       the station;
//   then        while the panel shows this station, its passenger upgrade button (the
//               passengers tab, where the train tab is the one open); otherwise (the panel
//               closed, or opened on another station) the station again, so it can be opened.
// Over the station the hand is seen only while the station is in the visible part of the map
// (it is not drawn over the header or the cards); when the station stays out of it for a while,
// the camera brings it back.
//
// Frame phase: the routine in the Routines phase; the following in LateUpdate.
#pragma once

#include "engine/core/Ref.h"
#include "game/tutorial/BaseTutorialStep.h"

namespace game {

class Level;
class StationMetro;
class StationUpgradeUI;

class UpgradeStationStep : public BaseTutorialStep {
public:
    /// The metro level this step waits to exceed (station upgrades open from 11).
    static constexpr int kMetroLevelAbove = 11;

    // ---- set in the scene ----------------------------------------------------------------------
    /// The camera that shows the map. (The hand is placed in its own parent's space.)
    engine::Camera* _cam = nullptr;
    /// The station upgrade panel.
    engine::Ref<StationUpgradeUI> _panel;

    // ---- run time -------------------------------------------------------------------------------
    engine::Ref<StationMetro> _station;
    /// The hand follows the station every frame.
    bool _update = false;
    /// Second phase: the hand shows the panel's upgrade while the panel shows the station.
    bool _onBtn = false;

    bool CanStart() override;
    engine::Routine ShowTutorial() override;
    engine::GameObject* PointedObject() override;

    /// The station the step teaches on `level`, or nullptr.
    static StationMetro* ChooseStation(const Level& level);

    void LateUpdate() override;

private:
    struct Target {
        engine::GameObject* object = nullptr;
        engine::Vector2 screen;
        bool onMap = false;  ///< the station itself, not a control of its panel
    };
    Target CurrentTarget() const;
    /// The station's point on the screen (pixels).
    engine::Vector2 StationScreenPoint(const StationMetro& station) const;
    void Follow();
};

}  // namespace game
