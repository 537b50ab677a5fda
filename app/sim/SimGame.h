// SimGame — one headless run of the real game scene on the real store.
//
// Sets up a runtime without a window (fixed screen, input and UI event services, a headless
// platform that is offline, the device calendar, the seeded random source), opens the SQLite
// store of the data directory (refused when another copy of the game holds it), installs the SDK
// stand-ins with their event store beside the save (the ad network only with --ads), starts in
// the loading scene as the game does — the player consents when asked (SimScreenTaps) — and,
// once "SampleScene" is up, plays `seconds` of game time at `fps` frames per second (at least one
// frame, so the scene starts; below 3 fps each frame counts the engine's cap of 1/3 s, so the game
// time asked is still played) with the chosen bot, and ends with the application's quit event,
// which saves the game — so a second run on the same directory continues it; the backups of the
// game are kept beside the store, as the game keeps them. With --export-save or --import-save it
// plays nothing (SimSaveTransfer). A damaged store is reported by the store and replaced by a
// fresh game; a final save that fails, or a game that cannot start, ends the run with a status
// of its own.
//
// With --ads the greedy bot also takes the rewards (SimRewardTaker); --away starts the run's
// calendar that long after the last save and moves it with the game time, so the game pays the
// offline reward for that gap.
#pragma once

#include <ostream>

#include "app/sim/SimOptions.h"

namespace engine {
class Runtime;
}

namespace sim {

class SimGame {
public:
    explicit SimGame(SimOptions options) : options_(std::move(options)) {}

    /// Exit status: the final save failed, so the run's progress is not on the disk.
    static constexpr int kExitNotSaved = 3;
    /// Exit status: a level file cannot be read, so the game did not start (nothing was saved).
    static constexpr int kExitContentBroken = 4;
    /// Exit status: another running copy of the game holds the saved game (nothing was played).
    static constexpr int kExitSaveInUse = 5;
    /// Exit status: the game scene never came (the loading screen waited too long).
    static constexpr int kExitStuckLoading = 6;

    /// Plays the run; the state goes to `out` (with --state), messages to `err`. Returns the
    /// process exit status: 0; 2 when the report file cannot be written; kExitNotSaved,
    /// kExitContentBroken, kExitSaveInUse or kExitStuckLoading.
    int Run(std::ostream& out, std::ostream& err);

    /// The extension of "SampleScene" that adds the economy and progression parts.
    static void InstallGameParts(engine::Runtime& rt);

private:
    SimOptions options_;
};

}  // namespace sim
