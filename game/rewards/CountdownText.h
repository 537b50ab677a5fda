// CountdownText — how the rewards write a time left: "mm:ss", and "hh:mm:ss" from an hour on
// (a bonus extended many times, a free collection far off). Negative times read as 0.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class CountdownText {
public:
    /// Whole seconds as "mm:ss" or "hh:mm:ss".
    static std::string Of(std::int64_t seconds);
};

}  // namespace game
