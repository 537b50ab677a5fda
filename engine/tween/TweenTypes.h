// TweenTypes — the small enums a tween is configured with.
#pragma once

#include <cstdint>

namespace engine {

/// How a looping tween starts each new pass.
enum class LoopType : std::uint8_t {
    Restart,  ///< jump back to the start value and play forward again
    Yoyo,     ///< play backward to the start value, then forward, ...
};

/// How a rotation tween reaches its end angles.
enum class RotateMode : std::uint8_t {
    Shortest,  ///< each axis turns the short way (at most 180 degrees); lands on the given angles
    AsGiven,   ///< the Euler values are interpolated as written (turns of 360 or more possible)
};

}  // namespace engine
