/*
 * Adds a frame's wall time, with negatives raised to zero, to the unscaled clock, and the same
 * time, capped and then scaled, to the game clock.
 */
#include "engine/core/FrameClock.h"

#include <algorithm>

namespace engine {

void FrameClock::Advance(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(realSeconds);
    unscaledTime_ += realSeconds;
    const double scaled = std::min(realSeconds, static_cast<double>(kMaximumDeltaTime)) * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
}

}  // namespace engine
