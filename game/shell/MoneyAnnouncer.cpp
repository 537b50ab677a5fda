/*
 * Follows the money event between enable and disable, and announces when a sum reaches the next
 * milestone, which Start first moves past the opening balance.
 */
#include "game/shell/MoneyAnnouncer.h"

#include "engine/platform/Platform.h"
#include "game/metro/GameData.h"
#include "game/metro/Utils.h"

namespace game {

void MoneyAnnouncer::Start() {
    // What the player already has is no news.
    const double money = gameData != nullptr ? gameData->Money() : 0.0;
    // With 25,000 at the start, the milestone goes from 1,000 to 100,000.
    while (nextMilestone_ <= money) {
        nextMilestone_ *= 10.0;
    }
    started_ = true;
}

void MoneyAnnouncer::OnEnable() {
    if (gameData != nullptr) {
        moneyChanged_ = gameData->MoneyChanged.Subscribe([this](double money) { OnMoney(money); });
    }
}

void MoneyAnnouncer::OnDisable() {
    moneyChanged_.Reset();
}

void MoneyAnnouncer::OnMoney(double money) {
    if (!started_ || money < nextMilestone_) {
        return;
    }
    // A jump over several powers is told once, by the highest: from 900 to 25,000 announces
    // 10,000.
    double reached = nextMilestone_;
    while (nextMilestone_ <= money) {
        reached = nextMilestone_;
        nextMilestone_ *= 10.0;
    }
    if (engine::Platform* platform = engine::Platform::Of(GetRuntime())) {
        platform->Announce(kPrefix + Utils::Format(reached));
    }
}

}  // namespace game
