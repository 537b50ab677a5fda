// PcmData — what a decoder hands back: interleaved 16-bit samples and their format.
// Internal to engine/audio; the game sees only AudioClip.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct PcmData {
    int channels = 0;
    int sampleRate = 0;  ///< Hz
    std::vector<std::int16_t> samples;
};

}  // namespace engine
