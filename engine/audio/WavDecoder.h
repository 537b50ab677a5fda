// WavDecoder — reads RIFF/WAVE bytes into PcmData. Internal to engine/audio.
//
// Accepts integer PCM of 8, 16, 24 or 32 bits and 32-bit float, mono or stereo, plain or in
// the extensible wrapper; other chunks are skipped. Everything is bounds-checked: a file
// that lies about a size is an error, never a read past the end.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/PcmData.h"

namespace engine {

class WavDecoder {
public:
    /// True when the bytes start with a RIFF/WAVE header.
    static bool Recognises(std::span<const std::uint8_t> bytes);
    /// Fills `out` and returns true, or returns false with a reason in `error`.
    static bool Decode(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error);
};

}  // namespace engine
