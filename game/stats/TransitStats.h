// TransitStats — what the stats popup shows, kept as plain counters: the player's totals over
// every level, the same for the level being played, a tally per line of that level, the levels
// finished last with the play time each took, and the income of the last hour of play.
//
// Counts and sums are doubles (whole numbers stay exact far beyond what play reaches, and no
// count can overflow). Play time is seconds of game time. Nothing here knows the engine or the
// store: TransitStatsKeeper feeds it from the game's events, TransitStatsStore keeps it.
#pragma once

#include <string>
#include <vector>

#include "game/stats/IncomeHistory.h"

namespace game {

class TransitStats {
public:
    /// The finished levels kept, newest last; older ones are dropped.
    static constexpr std::size_t kFinishedKept = 10;

    struct Totals {
        double passengers = 0.0;
        double fares = 0.0;           ///< money the trains' passengers paid
        double stationsOpened = 0.0;  ///< stations bought
        double playSeconds = 0.0;
    };
    /// One line of the current level.
    struct LineTally {
        std::string name;  ///< the line's object name, unique across the levels
        double passengers = 0.0;
        double fares = 0.0;
    };
    struct FinishedLevel {
        std::string name;
        double playSeconds = 0.0;  ///< from the level's start to its last station
    };

    Totals lifetime;
    Totals level;
    /// The current level's lines, in the level's order.
    std::vector<LineTally> lines;
    std::vector<FinishedLevel> finished;
    IncomeHistory income;
    /// The current level's finish is recorded; its win can be seen again (after a restart on the
    /// win popup) without recording it twice.
    bool levelFinished = false;

    /// A payment of `income` for `people` boarded on line `lineIndex` of `lines` (-1: none).
    void AddFare(int lineIndex, int people, double income);
    void AddStationOpened();
    /// Play time passed since the last call.
    void AddPlayTime(double seconds);
    /// Records the current level as finished under `name`, once per level.
    void FinishLevel(const std::string& name);
    /// The level changes: its counters and lines start again; the totals and the history stay.
    void StartNextLevel();
    /// The share of the level's fares that line `lineIndex` earned, 0 to 1 (0 before any fare).
    double ShareOf(std::size_t lineIndex) const;
};

}  // namespace game
