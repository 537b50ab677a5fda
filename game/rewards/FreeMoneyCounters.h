// FreeMoneyCounters — the free-money item's three counters, kept in the preferences store:
// the start of the current day window ("SoftShopItem_FirsrtCollectTime"), the time from which the
// next free collection is allowed ("SoftShopItem_NextFreeRewardTime"), both local calendar
// ticks written as decimal text, and the free collections left in the window
// ("SoftShopItem_FreeRewardsLeft", an int). They are read lazily, at their first use in a run,
// and every change is written at once.
//
// Rules: 10 free collections per window, 300 s apart. A window opens at the first collection of
// a full count; once it is used up, the count is full again more than one day after that first
// collection (in memory; the store keeps 0 until the next collection writes the count).
//
// The counters run on the device's local calendar, which the player or a change of time zone or
// daylight saving can move back. So a wait that reaches more than 300 s ahead (the clock was set
// back) is cut to 300 s from now and stored so, and a window whose start lies in the future
// opens afresh with a full count. Stored text that is not a whole number of ticks from 0 up, or a
// count outside
// 0..10, takes its default (time 0, a full count) and is reported.
//
// A runtime service: the run is the runtime, so a reload of the game scene keeps the values and
// a restarted game reads them from its store.
//
// Frame phase: none; read and written by the shop's components.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {
class Runtime;
}

namespace game {

class FreeMoneyCounters {
public:
    static constexpr const char* FIRST_COLLECT_TIME_ID = "SoftShopItem_FirsrtCollectTime";
    static constexpr const char* FREE_REWARDS_LEFT_ID = "SoftShopItem_FreeRewardsLeft";
    static constexpr const char* NEXT_FREE_REWARD_TIME_ID = "SoftShopItem_NextFreeRewardTime";
    /// The wait between two free collections, 100-ns ticks (300 s).
    static constexpr std::int64_t FREE_REWARD_COOLDOWN = 3000000000LL;
    static constexpr int MAX_FREE_REWARD = 10;
    /// One day in 100-ns ticks.
    static constexpr std::int64_t kDayTicks = 864000000000LL;

    explicit FreeMoneyCounters(engine::Runtime& runtime) : rt_(&runtime) {}
    /// The runtime's counters, created on first use.
    static FreeMoneyCounters& Of(engine::Runtime& runtime);

    /// The local calendar time, ticks.
    std::int64_t Now() const;

    std::int64_t FirstCollectTime();
    void SetFirstCollectTime(std::int64_t ticks);
    /// Never more than one cooldown ahead of now (see the rules above).
    std::int64_t NextFreeRewardTime();
    void SetNextFreeRewardTime(std::int64_t ticks);
    /// The count with the day rule applied.
    int FreeRewardsLeft();
    void SetFreeRewardsLeft(int count);

    bool HasFreeRewards() { return FreeRewardsLeft() > 0; }
    bool CanCollectFreeReward();
    /// Counts a free collection made now: the window, the count and the wait.
    void CountFreeCollection();

private:
    std::int64_t ReadTicks(const char* key) const;
    int ReadCount() const;
    void WriteTicks(const char* key, std::int64_t ticks) const;

    engine::Runtime* rt_;
    std::optional<std::int64_t> firstCollectTime_;
    std::optional<std::int64_t> nextFreeRewardTime_;
    std::optional<int> freeRewardsLeft_;
};

}  // namespace game
