// OggVorbisDecoder — decodes Ogg Vorbis bytes into PcmData with stb_vorbis.
// Internal to engine/audio. Mono and stereo streams only.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/PcmData.h"

namespace engine {

class OggVorbisDecoder {
public:
    /// True when the bytes start with an Ogg page header.
    static bool Recognises(std::span<const std::uint8_t> bytes);
    /// Fills `out` and returns true, or returns false with a reason in `error`.
    static bool Decode(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error);

    /// Longest stream decoded, in seconds; longer files are refused rather than
    /// filling memory (music loops are far shorter).
    static constexpr int kMaximumSeconds = 600;
};

}  // namespace engine
