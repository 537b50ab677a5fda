/*
 * Keeps one group of seat marks in use and passes counts and colours on to it.
 * InitializationCounter picks that group and prepares them all; SetCounter then compares the
 * game's seat stage with the stored one and swaps groups before it shows the counts. The colour
 * setters reach only the group in use, so a swap hands the new group its colours.
 */
#include "game/metro/Counter.h"

#include "engine/core/CloneMap.h"
#include "game/metro/GameManager.h"

namespace game {

// Clamps at both ends: with 3 groups, stage -1 gives group 0 and stage 7 gives group 2.
CounterGroup* Counter::GroupFor(int stage) const {
    if (counterGroups.empty()) {
        return nullptr;
    }
    const std::size_t last = counterGroups.size() - 1;
    return counterGroups[stage < 0 ? 0 : std::min(static_cast<std::size_t>(stage), last)];
}

void Counter::InitializationCounter(bool active, int maxSeat, int curSeat, int curLvlCounter,
                                    engine::Color bodyColor, engine::Color passengerColor,
                                    int layerSprite) {
    curCounterGroup = GroupFor(curLvlCounter);
    curLevelCounter = curLvlCounter;
    if (curCounterGroup == nullptr) {
        return;
    }
    if (!active) {
        curCounterGroup->GetGameObject().SetActive(false);
        return;
    }
    curCounterGroup->GetGameObject().SetActive(true);
    // Hidden groups are prepared too, so a later swap finds their sprites numbered. This comes
    // before SetElement, because it hides every mark.
    for (CounterGroup* group : counterGroups) {
        group->InitializationCounterGroup(passengerColor, bodyColor, layerSprite);
    }
    curCounterGroup->SetElement(maxSeat, curSeat);
}

void Counter::SetCounter(int maxSeat, int curPassenger, engine::Color bodyColor,
                         engine::Color elementsColor) {
    const GameManager* manager = GameManager::Instance();
    // Without a manager the stored stage is used, so no swap happens.
    const int stage = manager != nullptr ? manager->GameData().SeatStage() : curLevelCounter;
    if (stage != curLevelCounter && curCounterGroup != nullptr) {
        curCounterGroup->GetGameObject().SetActive(false);
        curCounterGroup = GroupFor(stage);
        curCounterGroup->GetGameObject().SetActive(true);
        curLevelCounter = stage;
        curCounterGroup->SetElementColor(elementsColor);
        curCounterGroup->SetBodyColor(bodyColor);
    }
    if (curCounterGroup != nullptr) {
        curCounterGroup->SetElement(maxSeat, curPassenger);
    }
}

void Counter::SetElementsColor(engine::Color color) {
    if (curCounterGroup != nullptr) {
        curCounterGroup->SetElementColor(color);
    }
}

void Counter::SetBodyColor(engine::Color color) {
    if (curCounterGroup != nullptr) {
        curCounterGroup->SetBodyColor(color);
    }
}

void Counter::RemapReferences(const engine::CloneMap& map) {
    for (CounterGroup*& group : counterGroups) {
        map.Remap(group);
    }
    map.Remap(curCounterGroup);
}

}  // namespace game
