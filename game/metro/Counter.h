// Counter — the row of seat marks beside a station or on a train, one group per seat stage.
//
// The group in use follows the metro level's seat stage on every refresh; the last group serves
// every higher stage. Stations refresh it every frame, trains every moving frame and at each
// boarding step.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/metro/CounterGroup.h"

namespace game {

class Counter : public engine::Component {
public:
    /// One group per seat stage, index = stage.
    std::vector<CounterGroup*> counterGroups;
    CounterGroup* curCounterGroup = nullptr;
    int curLevelCounter = 0;

    /// Full set-up: chooses the group of `curLvlCounter`; shown only when `active`.
    void InitializationCounter(bool active, int maxSeat, int curSeat, int curLvlCounter,
                               engine::Color bodyColor, engine::Color passengerColor,
                               int layerSprite);
    /// Per-frame refresh: follows the seat stage, then shows the seats.
    void SetCounter(int maxSeat, int curPassenger, engine::Color bodyColor,
                    engine::Color elementsColor);
    void SetElementsColor(engine::Color color);
    void SetBodyColor(engine::Color color);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    CounterGroup* GroupFor(int stage) const;
};

}  // namespace game
