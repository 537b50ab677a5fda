// Random — the engine's seedable random source.
//
// One generator per runtime; tests seed it to replay a run. The draws are defined here
// (not by the standard library's distributions) so a seed gives the same numbers on
// every compiler and on the web build.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { Seed(seed); }

    void Seed(std::uint64_t seed) { gen_.seed(seed); }

    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive], both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    float Value();

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
