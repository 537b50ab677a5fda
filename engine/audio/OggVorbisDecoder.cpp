/*
 * Decodes a complete in-memory Ogg Vorbis file into interleaved 16-bit samples. Cheap checks on
 * header and size come first, then the stream is opened, its format checked and its samples pulled
 * in chunks. Once the stream is open, a failure only clears a flag, so that every path reaches the
 * single close at the end. After a failure the output may hold part of the stream.
 */
#include "engine/audio/OggVorbisDecoder.h"

#include <climits>
#include <cstring>

#include "engine/audio/AudioClip.h"

#define STB_VORBIS_HEADER_ONLY
#include "engine/audio/StbVorbisConfig.h"

namespace engine {

bool OggVorbisDecoder::Recognises(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

bool OggVorbisDecoder::Decode(std::span<const std::uint8_t> bytes, PcmData& out,
                              std::string& error) {
    if (!Recognises(bytes)) {
        error = "not an Ogg file";
        return false;
    }
    // stb_vorbis takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "file is too large";
        return false;
    }
    int code = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
    if (vorbis == nullptr) {
        error = "not a readable Ogg Vorbis stream (decoder error " + std::to_string(code) + ")";
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    bool ok = true;
    if (info.channels != 1 && info.channels != 2) {
        error =
            "unsupported channel count " + std::to_string(info.channels) + " (mono or stereo only)";
        ok = false;
    } else if (info.sample_rate == 0 ||
               info.sample_rate > static_cast<unsigned>(AudioClip::kMaximumSampleRate)) {
        error = "sample rate " + std::to_string(info.sample_rate) + " Hz is out of range";
        ok = false;
    }
    if (ok) {
        out.channels = info.channels;
        out.sampleRate = static_cast<int>(info.sample_rate);
        out.samples.clear();
        // Counted in samples, not frames: 600 seconds of 44100 Hz stereo allow 600 * 44100 * 2 =
        // 52,920,000.
        const std::size_t limit = static_cast<std::size_t>(kMaximumSeconds) * info.sample_rate *
                                  static_cast<std::size_t>(info.channels);
        constexpr int kChunkFrames = 4096;
        std::int16_t chunk[kChunkFrames * 2];
        for (;;) {
            // The size argument counts shorts over both channels, but the result counts frames,
            // hence the multiplication by channels when appending.
            const int frames = stb_vorbis_get_samples_short_interleaved(
                vorbis, info.channels, chunk, kChunkFrames * info.channels);
            if (frames <= 0) {
                break;
            }
            out.samples.insert(out.samples.end(), chunk,
                               chunk + static_cast<std::size_t>(frames) * info.channels);
            // Checked after each append, so memory overshoots the limit by at most one chunk.
            if (out.samples.size() > limit) {
                error = "stream is longer than " + std::to_string(kMaximumSeconds) + " seconds";
                ok = false;
                break;
            }
        }
        if (ok && out.samples.empty()) {
            error = "no audio data";
            ok = false;
        }
    }
    stb_vorbis_close(vorbis);
    return ok;
}

}  // namespace engine
