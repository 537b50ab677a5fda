/*
 * Counts failed saves and tells subscribers only when the outcome flips between success and
 * failure.
 */
#include "game/progress/SaveStatus.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {

SaveStatus& SaveStatus::Of(engine::Runtime& runtime) {
    if (SaveStatus* status = runtime.GetService<SaveStatus>()) {
        return *status;
    }
    return runtime.EmplaceService<SaveStatus>();
}

void SaveStatus::Record(bool saved) {
    if (!saved) {
        ++failedSaves_;
    }
    // Same outcome as last time: fail, fail, success counts two failures but raises `Changed`
    // twice, not three times.
    if (saved == !failing_) {
        return;
    }
    // Set before the event is raised, so subscribers calling Failing() see the new state.
    failing_ = !saved;
    if (failing_) {
        engine::Log::Error(
            "save: the game could not be saved; the progress since the last save is kept in "
            "memory and saved again at the next save point");
    } else {
        engine::Log::Info("save: the game is saved again");
    }
    Changed.Raise();
}

}  // namespace game
