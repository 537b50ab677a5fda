/*
 * Puts rewards through one filter and one cap, so callers may pass an unchecked estimate.
 */
#include "game/rewards/RewardMoney.h"

#include <cmath>
#include <limits>

#include "game/metro/GameData.h"

namespace game {

double RewardMoney::Usable(double amount) {
    return std::isfinite(amount) && amount > 0.0 ? amount : 0.0;
}

void RewardMoney::Add(GameData& data, double amount) {
    constexpr double kMax = std::numeric_limits<double>::max();
    const double sum = data.Money() + Usable(amount);
    // NaN fails every ordered comparison, so it needs its own test; it can only come from the
    // existing money.
    data.SetMoney(sum >= kMax || std::isnan(sum) ? kMax : sum);
}

}  // namespace game
