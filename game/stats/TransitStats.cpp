/*
 * Adds each event's amounts to the running counters: to the lifetime and level totals alike and,
 * for a fare, also to the paying line and the income history. The history is dated by lifetime
 * play time, so play time has to be added before the fare it dates. A level change clears the
 * level's totals, its lines and the finished mark together.
 */
#include "game/stats/TransitStats.h"

#include "game/stats/StatsSum.h"

namespace game {

void TransitStats::AddFare(int lineIndex, int people, double income) {
    const double riders = people > 0 ? static_cast<double>(people) : 0.0;
    lifetime.passengers += riders;
    lifetime.fares = StatsSum(lifetime.fares, income);
    level.passengers += riders;
    level.fares = StatsSum(level.fares, income);
    // A fare with index -1 still counts in both totals, so the lines' fares can sum to less than
    // the level's.
    if (lineIndex >= 0 && static_cast<std::size_t>(lineIndex) < lines.size()) {
        LineTally& line = lines[static_cast<std::size_t>(lineIndex)];
        line.passengers += riders;
        line.fares = StatsSum(line.fares, income);
    }
    this->income.Add(lifetime.playSeconds, income);
}

void TransitStats::AddStationOpened() {
    lifetime.stationsOpened += 1.0;
    level.stationsOpened += 1.0;
}

void TransitStats::AddPlayTime(double seconds) {
    if (seconds <= 0.0) {
        return;
    }
    lifetime.playSeconds += seconds;
    level.playSeconds += seconds;
}

void TransitStats::FinishLevel(const std::string& name) {
    if (levelFinished) {
        return;
    }
    levelFinished = true;
    finished.push_back({name, level.playSeconds});
    if (finished.size() > kFinishedKept) {
        finished.erase(finished.begin());
    }
}

void TransitStats::StartNextLevel() {
    level = {};
    lines.clear();
    levelFinished = false;
}

double TransitStats::ShareOf(std::size_t lineIndex) const {
    // Leaving early at zero fares also keeps the division defined; 250 of 1000 gives 0.25.
    if (lineIndex >= lines.size() || level.fares <= 0.0) {
        return 0.0;
    }
    return lines[lineIndex].fares / level.fares;
}

}  // namespace game
