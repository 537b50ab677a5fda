/*
 * Turns the game's events into calls on the counters, with play time first brought up to the clock
 * where the moment matters. Until Load has run, events and saves return without effect. Load pairs
 * the current level's line objects with the stored tallies by position, and a later fare is booked
 * under its line's index. Leaving a level queues its line names, and the next save deletes their
 * tallies.
 */
#include "game/stats/TransitStatsKeeper.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/stats/TransitStatsStore.h"

namespace game {

double TransitStatsKeeper::Now() const {
    return GetRuntime().Clock().TimeAsDouble();
}

void TransitStatsKeeper::CountPlayTime() {
    // Only the stretch since countedUntil_ is added, so repeated calls count nothing twice: a
    // clock going from 100 to 130 adds 30, and a second call at 130 adds 0.
    const double now = Now();
    stats_.AddPlayTime(now - countedUntil_);
    countedUntil_ = now;
}

void TransitStatsKeeper::Load() {
    lines_.clear();
    std::vector<std::string> names;
    if (const Level* level = manager != nullptr ? manager->CurrentLevel() : nullptr) {
        for (const LineMetro* line : level->LinesMetro()) {
            lines_.push_back(line);
            names.push_back(line->GetGameObject().Name());
        }
    }
    stats_ = TransitStatsStore::Load(GetRuntime().GetService<engine::PreferencesStore>(), names);
    countedUntil_ = Now();
    loaded_ = true;
}

void TransitStatsKeeper::Save(engine::PreferencesStore& store) {
    if (!loaded_) {
        return;
    }
    CountPlayTime();
    // Deleting comes before saving, so a name both queued and current ends up with its new tally.
    TransitStatsStore::DeleteLines(store, linesLeft_);
    linesLeft_.clear();
    TransitStatsStore::Save(store, stats_);
}

void TransitStatsKeeper::OnFarePaid(int people, double income, const LineMetro* line) {
    if (!loaded_) {
        return;
    }
    CountPlayTime();
    // After a level change lines_ is empty, so a late fare gets -1 and reaches no line's tally.
    const auto it = std::find(lines_.begin(), lines_.end(), line);
    const int index = it == lines_.end() ? -1 : static_cast<int>(it - lines_.begin());
    stats_.AddFare(index, people, income);
}

void TransitStatsKeeper::OnStationOpened() {
    if (loaded_) {
        stats_.AddStationOpened();
    }
}

void TransitStatsKeeper::OnLevelFinished() {
    const Level* level = manager != nullptr ? manager->CurrentLevel() : nullptr;
    if (!loaded_ || level == nullptr) {
        return;
    }
    CountPlayTime();
    stats_.FinishLevel(level->LevelName());
}

void TransitStatsKeeper::OnNextLevelStarting() {
    if (!loaded_) {
        return;
    }
    // The time since the last count still belongs to the level being left, so it is added before
    // the reset; the names, too, must be copied before StartNextLevel clears them.
    CountPlayTime();
    for (const TransitStats::LineTally& line : stats_.lines) {
        linesLeft_.push_back(line.name);
    }
    stats_.StartNextLevel();
    lines_.clear();
}

const TransitStats& TransitStatsKeeper::Current() {
    if (loaded_) {
        CountPlayTime();
        stats_.income.AdvanceTo(stats_.lifetime.playSeconds);
    }
    return stats_;
}

}  // namespace game
