// SaveStatus — whether the player's progress reached the disk at the last save.
//
// A runtime service, so it outlives reloads of the game scene: a save that failed just before a
// level change still shows in the next scene. The save and load component records every save of
// the game; the in-game notice and the headless player read it. The first failure after a
// success is also written on the error tier (the store logs each failure's own reason), so a
// silenced log still tells; a later success ends the failure and raises `Changed` again.
//
// Frame phase: whenever the game saves (application events, the autosave, level changes).
#pragma once

#include "engine/core/Event.h"

namespace engine {
class Runtime;
}

namespace game {

class SaveStatus {
public:
    /// The runtime's status, created on first use.
    static SaveStatus& Of(engine::Runtime& runtime);

    /// Notes the outcome of one save of the game.
    void Record(bool saved);
    /// The last save of the game failed: what is on the disk is older than what is played.
    bool Failing() const { return failing_; }
    /// Saves that failed since the runtime started.
    int FailedSaves() const { return failedSaves_; }

    /// Raised when `Failing` changes.
    engine::Event<> Changed;

private:
    bool failing_ = false;
    int failedSaves_ = 0;
};

}  // namespace game
