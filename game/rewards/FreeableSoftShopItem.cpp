/*
 * Pays a sum based on current income by two routes, a free press and a watched advertisement,
 * which meet in Pay. Only the free route checks FreeMoneyCounters and counts against it, so a
 * watched advertisement uses up no free collection here. Both routes add the money first, then
 * refresh the view and save. Between presses, Update keeps the button and the timer current.
 */
#include "game/rewards/FreeableSoftShopItem.h"

#include "engine/core/Calendar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/metro/GameData.h"
#include "game/metro/Utils.h"
#include "game/rewards/CountdownText.h"
#include "game/rewards/FreeMoneyCounters.h"
#include "game/rewards/RewardMoney.h"
#include "game/rewards/RewardedAdButton.h"

namespace game {

double FreeableSoftShopItem::RewardAmount(engine::Runtime& runtime, const GameData& data) {
    // The factor multiplies income per second: at 10 per second this gives 1500 while free
    // collections are left and 6250 afterwards.
    const double minutes = FreeMoneyCounters::Of(runtime).HasFreeRewards() ? kFreeMinutesOfIncome
                                                                           : kPaidMinutesOfIncome;
    return RewardMoney::Usable(data.MoneyPerSec() * minutes);
}

void FreeableSoftShopItem::Awake() {
    if (engine::Button* free = _free.Get()) {
        freeListener_ = free->onClick.AddListener([this] { OnFreeClick(); });
    }
    if (RewardedAdButton* rewarded = _rewarded.Get()) {
        rewardedSubscription_ = rewarded->Rewarded.Subscribe([this] { OnRewarded(); });
    }
}

void FreeableSoftShopItem::OnDestroy() {
    // The listener captures this component, so it must not stay on a button that outlives it. An
    // id of 0 means nothing was added.
    if (engine::Button* free = _free.Get(); free != nullptr && freeListener_ != 0) {
        free->onClick.RemoveListener(freeListener_);
    }
    freeListener_ = 0;
    rewardedSubscription_.Reset();
}

void FreeableSoftShopItem::OnEnable() {
    UpdateThisView();
}

void FreeableSoftShopItem::UpdateThisView() {
    const bool can = FreeMoneyCounters::Of(GetRuntime()).CanCollectFreeReward();
    if (engine::Button* free = _free.Get()) {
        free->GetGameObject().SetActive(can);
    }
    if (engine::TextLabel* timer = _timer.Get()) {
        timer->GetGameObject().SetActive(!can);
        // While free collections are left the text is not touched here, because Update writes the
        // countdown.
        if (!FreeMoneyCounters::Of(GetRuntime()).HasFreeRewards()) {
            timer->text = "Back tomorrow";
        }
    }
    if (engine::TextLabel* reward = _reward.Get(); reward != nullptr && GD != nullptr) {
        reward->text = Utils::Format(RewardAmount(GetRuntime(), *GD));
    }
}

void FreeableSoftShopItem::Update() {
    FreeMoneyCounters& counters = FreeMoneyCounters::Of(GetRuntime());
    // Neither state has a countdown. Returning here keeps the countdown from overwriting "Back
    // tomorrow", and brings the free button back once the wait is over.
    if (!counters.HasFreeRewards() || counters.CanCollectFreeReward()) {
        UpdateThisView();
        return;
    }
    if (engine::TextLabel* timer = _timer.Get()) {
        const std::int64_t span = counters.NextFreeRewardTime() - counters.Now();
        timer->text = CountdownText::Of(span / engine::kTicksPerSecond);
    }
}

void FreeableSoftShopItem::Pay() {
    if (GD != nullptr) {
        RewardMoney::Add(*GD, RewardAmount(GetRuntime(), *GD));
    }
}

void FreeableSoftShopItem::OnFreeClick() {
    FreeMoneyCounters& counters = FreeMoneyCounters::Of(GetRuntime());
    if (!counters.CanCollectFreeReward()) {
        return;
    }
    // Paid before it is counted: RewardAmount reads the same counters, so counting the last free
    // collection first would pay it at 625 instead of 150.
    Pay();
    counters.CountFreeCollection();
    UpdateThisView();
    saveGame();
}

void FreeableSoftShopItem::OnRewarded() {
    Pay();
    UpdateThisView();
    saveGame();
}

}  // namespace game
