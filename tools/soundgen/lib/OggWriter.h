// OggWriter — a Signal as the bytes of an Ogg Vorbis file (mono, variable bit rate), through
// Debian's libvorbisenc. The stream serial number is fixed, so the same signal gives the same
// file on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/lib/Signal.h"

namespace soundgen {

class OggWriter {
public:
    /// `quality` −0.1 (smallest) .. 1 (best). Empty bytes, with the reason in `error`, when
    /// the encoder refuses the settings.
    static std::vector<std::uint8_t> Encode(const Signal& signal, float quality,
                                            std::string* error = nullptr);
};

}  // namespace soundgen
