// MoneyAnnouncer — tells a screen reader when the player's money reaches a new power of ten
// (1K, 10K, 100K, 1M, …: "Money: 10K"), through Platform::Announce. That is a few times per level
// at most, so the reader is never kept talking by the coins of every train.
//
// The powers already reached when the game scene starts (a saved game's money) are not told
// again; spending and earning back the same sum is told once. A new scene (the next level, with
// its money reset) starts counting afresh.
//
// Frame phase: GameData::MoneyChanged (raised by whoever pays or spends). Never: announces
// below 1K, or more than once per power in a scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class GameData;

class MoneyAnnouncer : public engine::Component {
public:
    /// The first sum told.
    static constexpr double kFirstMilestone = 1000.0;
    static constexpr const char* kPrefix = "Money: ";

    /// The record whose money is followed; set by the scene builder, outlives the scene.
    GameData* gameData = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMoney(double money);

    engine::Subscription moneyChanged_;
    double nextMilestone_ = kFirstMilestone;
    bool started_ = false;
};

}  // namespace game
