// FreeableSoftShopItem — the free money item: a sum worth a few minutes of income (the
// money-per-second estimate × 150), free up to 10 times a day with 5 minutes between two free
// collections (FreeMoneyCounters), and at any time for a watched rewarded advertisement (× 150
// while free collections are left, × 625 once the day's are used up). The free button shows
// only while a free collection is possible; during the wait the timer counts it down. A free
// press that is not allowed does nothing. A collection asks for a save at once, so the money and
// the counters reach the disk together.
//
// Frame phase: Update (the view); presses in the Input phase, the advertisement's reward in the
// ad network's Update phase.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/common/Hook.h"
#include "game/rewards/SoftShopItem.h"

namespace engine {
class Button;
class Runtime;
class TextLabel;
}  // namespace engine

namespace game {

class GameData;
class RewardedAdButton;

class FreeableSoftShopItem : public SoftShopItem {
public:
    static constexpr double kFreeMinutesOfIncome = 150.0;  ///< × money per second
    static constexpr double kPaidMinutesOfIncome = 625.0;  ///< once the free ones are used up

    FreeableSoftShopItem() = default;
    FreeableSoftShopItem(const FreeableSoftShopItem&) = delete;
    FreeableSoftShopItem& operator=(const FreeableSoftShopItem&) = delete;

    // ---- set in the scene -------------------------------------------------------------------
    engine::Ref<engine::Button> _free;
    engine::Ref<engine::TextLabel> _timer;
    engine::Ref<RewardedAdButton> _rewarded;
    GameData* GD = nullptr;
    /// Saves the game (SaveAndLoad::SaveGame); the progression connects it.
    Hook<void()> saveGame;

    /// What the item pays now.
    static double RewardAmount(engine::Runtime& runtime, const GameData& data);

    void OnFreeClick();
    void OnRewarded();
    void UpdateThisView();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Pay();

    engine::ListenerId freeListener_ = 0;
    engine::Subscription rewardedSubscription_;
};

}  // namespace game
