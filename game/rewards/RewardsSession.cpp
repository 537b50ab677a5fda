/*
 * Looks up the runtime's session service and creates it on the first call, so callers share one.
 */
#include "game/rewards/RewardsSession.h"

#include "engine/core/Runtime.h"

namespace game {

RewardsSession& RewardsSession::Of(engine::Runtime& runtime) {
    if (RewardsSession* session = runtime.GetService<RewardsSession>()) {
        return *session;
    }
    return runtime.EmplaceService<RewardsSession>();
}

}  // namespace game
