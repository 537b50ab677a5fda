#include "game/ads/NumberText.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace Tarnwick {

std::string NumberText::Of(double value) {
    // Integral values within 2^53 are exact as integers; the JSON writer would add ".0".
    constexpr double kExactIntegers = 9007199254740992.0;
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < kExactIntegers) {
        return std::to_string(static_cast<std::int64_t>(value));
    }
    return nlohmann::json(value).dump();  // "null" for NaN and infinities
}

}  // namespace Tarnwick
