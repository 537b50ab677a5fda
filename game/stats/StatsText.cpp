#include "game/stats/StatsText.h"

#include <cmath>
#include <cstdio>

#include "game/metro/Utils.h"

namespace game {

std::string StatsText::Amount(double value) {
    const std::string text = Utils::Format(value);
    return text.empty() ? "0" : text;
}

std::string StatsText::Duration(double seconds) {
    // Capped where a whole count of seconds still fits (some 285 million years).
    constexpr double kLongest = 9.0e15;
    const double whole =
        std::isfinite(seconds) && seconds > 0.0 ? std::floor(std::fmin(seconds, kLongest)) : 0.0;
    const auto total = static_cast<long long>(whole);
    const long long hours = total / 3600;
    const long long minutes = total / 60 % 60;
    const long long rest = total % 60;
    char text[48];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%lldh %02lldm", hours, minutes);
    } else if (minutes > 0) {
        std::snprintf(text, sizeof text, "%lldm %02llds", minutes, rest);
    } else {
        std::snprintf(text, sizeof text, "%llds", rest);
    }
    return text;
}

std::string StatsText::Share(double fraction) {
    if (!(fraction > 0.0)) {
        return "0%";
    }
    const long long percent = std::llround(std::fmin(fraction, 1.0) * 100.0);
    return percent == 0 ? "<1%" : std::to_string(percent) + "%";
}

std::string StatsText::LineName(std::string_view lineName, std::string_view levelName) {
    // Line objects are named after their map's line ("Line Harbour Red"), which repeats the
    // level's name; the popup's heading already says which level it is.
    if (levelName.empty()) {
        return std::string(lineName);
    }
    const std::string key = std::string(levelName) + " ";
    const std::size_t at = lineName.find(key);
    const std::size_t rest = at == std::string_view::npos ? 0 : at + key.size();
    return std::string(rest < lineName.size() ? lineName.substr(rest) : lineName);
}

}  // namespace game
