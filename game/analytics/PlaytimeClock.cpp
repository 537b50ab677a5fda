/*
 * Finds the runtime's play-time clock, creating it on the first request so that callers always get
 * one.
 */
#include "game/analytics/PlaytimeClock.h"

#include "engine/core/Runtime.h"

namespace Tarnwick {

PlaytimeClock& PlaytimeClock::Of(engine::Runtime& runtime) {
    if (auto* clock = runtime.GetService<PlaytimeClock>()) {
        return *clock;
    }
    return runtime.EmplaceService<PlaytimeClock>();
}

}  // namespace Tarnwick
