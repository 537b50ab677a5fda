// Utils — the game's money text, the count of opened stations, and a random pick.
//
// `Format` is the one way money is written on screen: below 1000 a whole number ("" for 0),
// from 1000 on the value divided by 1000 step by step with a suffix (K, M, B, T, q, Q, s, S, O,
// N, d, U, D), two decimals at most. Digits follow the save-format rule: the value is first cut
// to its 15 most significant digits, then rounded with halves up in magnitude. No state.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace game {

class Level;
class StationMetro;

class Utils {
public:
    static constexpr int kSuffixCount = 14;
    /// Suffix by the number of divisions by 1000.
    static constexpr const char* _names[kSuffixCount] = {"",  "K", "M", "B", "T", "q", "Q",
                                                         "s", "S", "O", "N", "d", "U", "D"};

    static std::string Format(double number);

    /// Opened stations of `level` beyond the two it starts with. An empty `allStations` is
    /// filled with the level's stations (each once, in line and point order) and then reused.
    static int CountActiveStations(const Level& level, std::vector<StationMetro*>& allStations);

    /// A uniformly chosen element, or the empty value (T{}) when the list is empty.
    template <class T>
    static T Random(const std::vector<T>& collection, engine::Random& rng) {
        if (collection.empty()) {
            return T{};
        }
        const int index = rng.Range(0, static_cast<int>(collection.size()));
        return collection[static_cast<std::size_t>(index)];
    }

    /// `number` written with `decimals` (0 or 2) at most, after the 15-digit cut; "" when it
    /// rounds to 0 and `decimals` is 0 ("#"); "-" for negative values.
    static std::string WritePattern(double number, int decimals);
};

}  // namespace game
