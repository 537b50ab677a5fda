/*
 * Formats a time left from whole seconds, with negative input cut to 0: 75 gives "01:15", 3725
 * gives "01:02:05".
 */
#include "game/rewards/CountdownText.h"

#include <fmt/format.h>

namespace game {

std::string CountdownText::Of(std::int64_t seconds) {
    const std::int64_t s = seconds > 0 ? seconds : 0;
    const std::int64_t hours = s / 3600;
    if (hours > 0) {
        return fmt::format("{:02}:{:02}:{:02}", hours, s / 60 % 60, s % 60);
    }
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

}  // namespace game
