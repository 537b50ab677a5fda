// StatsSum — adds to a stored counter without ever leaving the numbers the store can read back:
// a sum that would pass the largest double stays at it, and an amount that is not a number or
// below zero adds nothing. (Money itself stops at the largest double, so a fare can be that big.)
#pragma once

#include <cmath>
#include <limits>

namespace game {

inline double StatsSum(double total, double amount) {
    constexpr double kMax = std::numeric_limits<double>::max();
    if (!(amount > 0.0)) {
        return total;
    }
    const double sum = total + amount;
    return std::isfinite(sum) ? sum : kMax;
}

}  // namespace game
