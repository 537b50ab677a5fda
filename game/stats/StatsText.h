// StatsText — how the stats popup writes its numbers: amounts (passengers, money, stations) in
// the game's money format with "0" for nothing, play time in hours, minutes and seconds, shares
// in whole percent, and line names without their level's name in front.
#pragma once

#include <string>
#include <string_view>

namespace game {

class StatsText {
public:
    /// "0", "87", "1.25K", "3.4M": Utils::Format, with "0" where it writes nothing.
    static std::string Amount(double value);
    /// Whole seconds: "45s", "12m 04s", "3h 05m"; negative or not finite counts as 0.
    static std::string Duration(double seconds);
    /// 0 to 1 as a whole percent: "0%", "<1%", "37%", "100%".
    static std::string Share(double fraction);
    /// What follows the level's name: "Line Harbour Red" on the level "Harbour" reads "Red"; a
    /// name without the level's name (or with nothing after it) stays as it is.
    static std::string LineName(std::string_view lineName, std::string_view levelName);
};

}  // namespace game
