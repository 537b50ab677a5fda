/*
 * Both roundings split off a whole part and step it by one where the fraction calls for it.
 */
#include "game/metro/Rounding.h"

#include <cmath>

namespace game {

double Rounding::AwayFromZero(double x, int decimals) {
    if (!(std::fabs(x) < 1e16)) {
        return x;  // also NaN
    }
    const double scale = std::pow(10.0, decimals);
    const double scaled = x * scale;
    double whole = std::trunc(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction) >= 0.5) {
        // For -2.5 at 0 decimals, the whole part is -2 and the fraction -0.5, giving -3.
        whole += x > 0.0 ? 1.0 : -1.0;
    }
    return whole / scale;
}

double Rounding::HalfToEven(double x) {
    const double below = std::floor(x);
    const double diff = x - below;
    if (diff < 0.5) {
        return below;
    }
    if (diff > 0.5) {
        return below + 1.0;
    }
    // 2.5 stays at 2 and 3.5 goes to 4; -2.5 has the odd floor -3 and goes to -2.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

}  // namespace game
