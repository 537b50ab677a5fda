// Ease — the easing curves a tween can follow.
//
// Each curve maps the normalised time of one tween pass (0..1) to a normalised progress
// (0 at the start value, 1 at the end value; Back and Elastic overshoot past both ends).
// The curves themselves are the tweeny library's; this header only names them.
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,  ///< the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Progress of `ease` at normalised time `t`. Exactly 0 for t <= 0 and exactly 1 for
/// t >= 1, whatever the curve, so a tween always lands on its start and end values.
float EaseValue(Ease ease, float t);

}  // namespace engine
