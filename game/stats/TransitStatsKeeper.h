// TransitStatsKeeper — keeps the transit statistics of the game scene up to date and saved.
//
// Fed by the game's own events, never per frame: every payment (the game manager's `farePaid`),
// every station bought, the level's win (recorded once per level) and the level change (which
// starts the level's counters again). Play time is game time, taken from the clock whenever one
// of those happens, when the game saves and when the popup reads it, so a frame costs nothing.
// The stats load right after the game's own load (the game manager's `loadGame`, for the current
// level's lines) and are set in the store by every save of the game, just before its commit
// (SaveAndLoad's `saveAlongside`): they are as durable as the game, no more and no less.
//
// Before its load the keeper writes nothing, so an early save cannot replace the stored stats.
//
// Lifetime: a component of the game scene, rebuilt from the store after each reload.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/stats/TransitStats.h"

namespace engine {
class PreferencesStore;
}

namespace game {

class GameManager;
class LineMetro;

class TransitStatsKeeper : public engine::Component {
public:
    // ---- set in the scene ----------------------------------------------------------------------
    GameManager* manager = nullptr;

    // ---- the game's events ---------------------------------------------------------------------
    /// Reads the stats, with a tally for each line of the manager's current level.
    void Load();
    /// Sets the stats' keys (not committed); nothing before Load.
    void Save(engine::PreferencesStore& store);
    void OnFarePaid(int people, double income, const LineMetro* line);
    void OnStationOpened();
    /// The current level's last station opened.
    void OnLevelFinished();
    /// The level change has begun: this level's counters start again.
    void OnNextLevelStarting();

    // ---- reading -------------------------------------------------------------------------------
    bool Loaded() const { return loaded_; }
    /// The stats up to now: play time counted to this moment, the income history moved on to it.
    const TransitStats& Current();
    /// The lines of Current().lines, in the same order (those of the level loaded).
    const std::vector<const LineMetro*>& Lines() const { return lines_; }

private:
    void CountPlayTime();
    double Now() const;

    TransitStats stats_;
    std::vector<const LineMetro*> lines_;
    /// Lines of the level just left: their tallies are deleted by the next save.
    std::vector<std::string> linesLeft_;
    double countedUntil_ = 0.0;  ///< game time up to which play time is counted
    bool loaded_ = false;
};

}  // namespace game
