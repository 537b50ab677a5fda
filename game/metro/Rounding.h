// Rounding — the two rounding rules of the economy. They are part of the save format.
//
// `AwayFromZero(x, d)`: to d decimals, halves away from zero, by splitting x × 10^d into whole
// part and fraction; values with |x| >= 10^16 come back unchanged (prices, income per passenger).
// `HalfToEven(x)`: to a whole number, an exact half goes to the even neighbour (station bonus).
#pragma once

namespace game {

class Rounding {
public:
    static double AwayFromZero(double x, int decimals);
    static double HalfToEven(double x);
};

}  // namespace game
