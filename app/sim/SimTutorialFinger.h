// SimTutorialFinger — the headless player's finger on the tutorial: whenever it looks and the
// tutorial's hand is seen, it taps where the fingertip is, as a new player does.
//
// A tap is a touch down at one look and up at the same point at the next, through the Input
// service, so it reaches whatever is under the fingertip exactly as a finger would (a button of
// the cards or the station panel, the purchase button, a station on the map). It touches only
// where the topmost thing under the fingertip is what the hand points at, so a popup over the
// target is never pressed by accident.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {
class Runtime;
}

namespace sim {

class SimTutorialFinger {
public:
    static constexpr int kFingerId = 7;

    /// Lifts a finger put down at the last look, or puts one down on the hand's target.
    void Look(engine::Runtime& rt);

private:
    static std::optional<engine::Vector2> TargetPoint(engine::Runtime& rt);

    std::optional<engine::Vector2> down_;
};

}  // namespace sim
