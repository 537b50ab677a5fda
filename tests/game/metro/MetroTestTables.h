// Small tuning tables and a bare game manager for the metro tests.
#pragma once

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"

namespace game::test {

/// N = 5 station levels, M = 4 train levels, prices growing with the level.
inline UpgradeStationData StationTable() {
    const engine::Color c{0.2f, 0.4f, 0.9f};
    return UpgradeStationData({0, 2, 4, 8, 16}, {c, c, c, c, c}, {0, 10, 25, 50, 100},
                              {1.0f, 1.2f, 1.3f, 1.4f, 1.5f});
}

inline UpgradeTrainData TrainTable() {
    const engine::Color c{0.9f, 0.3f, 0.2f};
    return UpgradeTrainData({3, 5, 10, 20}, {c, c, c, c}, {0, 20, 40, 60});
}

/// The fresh-game values of the economy record.
inline void FillFreshValues(GameData& d) {
    d.MetroLevel = 0;
    d.metroUpBasePrice = d.metroUpCurrentPrice = 100;
    d.metroUpProgression = 1.5f;
    d.openStationBasePrice = d.openStationCurrentPrice = 100;
    d.openStationProgression = 1.5;
    d.SetMoney(190);
    d.costBase = d.costCurrent = 10;
    d.costProgression = 1.08f;
    d.costUpBasePrice = d.costUpCurrentPrice = 100;
    d.costUpProgression = 1.2f;
    d.speedTrainBase = d.speedTrainCurrent = 0.5f;
    d.speedTrainMax = 3.0f;
    d.speedTrainProgressionIndex = 0.033334f;
    d.speedUpBasePrice = d.speedUpCurrentPrice = 100;
    d.speedUpProgression = 1.2f;
    d.intervalPassager = 1.2f;
    d.spreadPercent = 1.5f;
    d.loadSpeed = 0.2f;
    d.SetMoneyPerSec(1);
}

/// A runtime with the shared context and a registered game manager (not started yet).
struct ManagerWorld {
    ManagerWorld() {
        context = &rt.EmplaceService<GameContext>();
        FillFreshValues(context->gameData);
        context->upgradeStationData = StationTable();
        context->upgradeTrainData = TrainTable();
        engine::GameObject* object = rt.CreateObject("GameManager");
        manager = object->AddComponent<GameManager>();
        manager->gameData = &context->gameData;
        manager->upgradeStationData = &context->upgradeStationData;
        manager->upgradeTrainData = &context->upgradeTrainData;
    }
    ~ManagerWorld() { engine::Log::SetEnabled(true); }  // the manager's start switches it off

    GameData& Data() { return context->gameData; }

    engine::Runtime rt;
    GameContext* context = nullptr;
    GameManager* manager = nullptr;
};

}  // namespace game::test
