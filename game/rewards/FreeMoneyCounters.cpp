/*
 * Limits free collections with cached values backed by the preferences store. The getters load a
 * value at its first use, and those for the wait and the count also check it against the current
 * calendar time; the setters update cache and store together. A caller asks CanCollectFreeReward
 * first and then records the collection with CountFreeCollection, which updates the window, the
 * count and the wait.
 */
#include "game/rewards/FreeMoneyCounters.h"

#include <charconv>
#include <climits>
#include <string>

#include "engine/core/Calendar.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferencesStore.h"

namespace game {

FreeMoneyCounters& FreeMoneyCounters::Of(engine::Runtime& runtime) {
    if (FreeMoneyCounters* counters = runtime.GetService<FreeMoneyCounters>()) {
        return *counters;
    }
    return runtime.EmplaceService<FreeMoneyCounters>(runtime);
}

std::int64_t FreeMoneyCounters::Now() const {
    return rt_->GetCalendar().LocalNowTicks();
}

// ---- the store ----------------------------------------------------------------------------

std::int64_t FreeMoneyCounters::ReadTicks(const char* key) const {
    const engine::PreferencesStore* store = rt_->GetService<engine::PreferencesStore>();
    if (store == nullptr || !store->HasKey(key)) {
        return 0;
    }
    const std::string text = store->GetString(key, "");
    if (text.empty()) {
        return 0;
    }
    std::int64_t ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The whole text must be a number: "12x" stops before the end, "-5" is negative and too many
    // digits give an error, so each of these counts as 0.
    if (error != std::errc() || end != text.data() + text.size() || ticks < 0) {
        engine::Log::Error(std::string("free money: \"") + key + "\" holds \"" + text +
                           "\", not a time; it counts as 0");
        return 0;
    }
    return ticks;
}

int FreeMoneyCounters::ReadCount() const {
    const engine::PreferencesStore* store = rt_->GetService<engine::PreferencesStore>();
    if (store == nullptr || !store->HasKey(FREE_REWARDS_LEFT_ID)) {
        return MAX_FREE_REWARD;
    }
    // INT_MIN lies outside 0..10, so a value of another kind, which the store answers with the
    // fallback, is reported like a bad count.
    const int count = store->GetInt(FREE_REWARDS_LEFT_ID, INT_MIN);
    if (count < 0 || count > MAX_FREE_REWARD) {
        engine::Log::Error(std::string("free money: \"") + FREE_REWARDS_LEFT_ID +
                           "\" holds no count from 0 to 10; the day starts with 10 free "
                           "collections");
        return MAX_FREE_REWARD;
    }
    return count;
}

void FreeMoneyCounters::WriteTicks(const char* key, std::int64_t ticks) const {
    // Without a store the counters work from the cache alone and last for this run.
    if (engine::PreferencesStore* store = rt_->GetService<engine::PreferencesStore>()) {
        store->SetString(key, std::to_string(ticks));
    }
}

// ---- the counters ---------------------------------------------------------------------------

std::int64_t FreeMoneyCounters::FirstCollectTime() {
    if (!firstCollectTime_) {
        firstCollectTime_ = ReadTicks(FIRST_COLLECT_TIME_ID);
    }
    return *firstCollectTime_;
}

void FreeMoneyCounters::SetFirstCollectTime(std::int64_t ticks) {
    firstCollectTime_ = ticks;
    WriteTicks(FIRST_COLLECT_TIME_ID, ticks);
}

std::int64_t FreeMoneyCounters::NextFreeRewardTime() {
    if (!nextFreeRewardTime_) {
        nextFreeRewardTime_ = ReadTicks(NEXT_FREE_REWARD_TIME_ID);
    }
    const std::int64_t latest = Now() + FREE_REWARD_COOLDOWN;
    // Checked on every read, not just the first, since the clock can change during a run.
    if (*nextFreeRewardTime_ > latest) {
        SetNextFreeRewardTime(latest);  // the clock went back: the wait is never longer
    }
    return *nextFreeRewardTime_;
}

void FreeMoneyCounters::SetNextFreeRewardTime(std::int64_t ticks) {
    nextFreeRewardTime_ = ticks;
    WriteTicks(NEXT_FREE_REWARD_TIME_ID, ticks);
}

int FreeMoneyCounters::FreeRewardsLeft() {
    if (!freeRewardsLeft_) {
        freeRewardsLeft_ = ReadCount();
    }
    const std::int64_t now = Now();
    const std::int64_t first = FirstCollectTime();
    if (first > now) {
        return MAX_FREE_REWARD;  // the window starts in the future: the clock went back
    }
    // The day rule refills only a count of 0; with 3 left, the 3 stay however old the window is.
    // The full count is returned without being stored, so the cached 0 remains until
    // CountFreeCollection writes.
    if (*freeRewardsLeft_ == 0 && now - first > kDayTicks) {
        return MAX_FREE_REWARD;
    }
    return *freeRewardsLeft_;
}

void FreeMoneyCounters::SetFreeRewardsLeft(int count) {
    freeRewardsLeft_ = count;
    if (engine::PreferencesStore* store = rt_->GetService<engine::PreferencesStore>()) {
        store->SetInt(FREE_REWARDS_LEFT_ID, count);
    }
}

bool FreeMoneyCounters::CanCollectFreeReward() {
    // The comparison is strict: at the exact tick of the next time a collection is not yet
    // allowed.
    return NextFreeRewardTime() < Now() && HasFreeRewards();
}

// Expects a count above 0, as CanCollectFreeReward checks. From a full 10 it opens a window at now
// and stores 9; from 4 it keeps the window and stores 3.
void FreeMoneyCounters::CountFreeCollection() {
    // Read before the window start changes: with a used-up count, a start of now would make it
    // read 0 instead of 10.
    const int left = FreeRewardsLeft();
    const std::int64_t now = Now();
    if (left == MAX_FREE_REWARD) {
        SetFirstCollectTime(now);  // the first collection of a window
    }
    SetFreeRewardsLeft(left - 1);
    SetNextFreeRewardTime(now + FREE_REWARD_COOLDOWN);
}

}  // namespace game
