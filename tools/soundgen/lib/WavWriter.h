// WavWriter — a Signal as the bytes of a 16-bit PCM mono WAV file.
//
// Samples are clamped to full scale and rounded to the nearest step; a generator that levels
// its sounds below full scale never reaches the clamp.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/soundgen/lib/Signal.h"

namespace soundgen {

class WavWriter {
public:
    static std::vector<std::uint8_t> Encode(const Signal& signal);
};

}  // namespace soundgen
