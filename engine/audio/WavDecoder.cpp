/*
 * Turns the bytes of a RIFF/WAVE file into interleaved signed 16-bit samples. Decode walks the
 * chunk list, has ReadFormat check the format chunk and remembers where the sample data lies; only
 * after the walk does it size the output and run ConvertSample over each sample. ConvertSample and
 * the frame arithmetic do no checks of their own and rely on what ReadFormat let through. The
 * output is not touched until every check has passed, so a failed decode leaves it as it was.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// Built byte by byte, lowest first, so neither the alignment of the pointer nor the byte order of
// the host matters. The caller makes sure the bytes exist.
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* p) {
    // Each byte is widened before its shift: a top byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool HasId(const std::uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

bool ReadFormat(std::span<const std::uint8_t> body, Format& f, std::string& error) {
    if (body.size() < 16) {
        error = "fmt chunk is shorter than 16 bytes";
        return false;
    }
    f.tag = ReadU16(&body[0]);
    f.channels = ReadU16(&body[2]);
    // Capped so that a rate above the int range cannot turn negative; the range check below then
    // judges it.
    f.sampleRate = static_cast<int>(std::min<std::uint32_t>(ReadU32(&body[4]), 0x7fffffff));
    f.blockAlign = ReadU16(&body[12]);
    f.bits = ReadU16(&body[14]);
    if (f.tag == kFormatExtensible) {
        if (body.size() < 26) {
            error = "extensible fmt chunk is too short";
            return false;
        }
        f.tag = ReadU16(&body[24]);  // first two bytes of the sub-format GUID
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
        error = "unsupported sample format " + std::to_string(f.tag) + " (PCM or float only)";
        return false;
    }
    const bool bitsOk = f.tag == kFormatFloat
                            ? f.bits == 32
                            : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    if (!bitsOk) {
        error = "unsupported sample size of " + std::to_string(f.bits) + " bits";
        return false;
    }
    if (f.channels != 1 && f.channels != 2) {
        error =
            "unsupported channel count " + std::to_string(f.channels) + " (mono or stereo only)";
        return false;
    }
    if (f.sampleRate <= 0 || f.sampleRate > AudioClip::kMaximumSampleRate) {
        error = "sample rate " + std::to_string(f.sampleRate) + " Hz is out of range";
        return false;
    }
    // Stereo at 16 bits must give 2 * 16 / 8 = 4. This also keeps blockAlign above zero, which
    // Decode divides by, and makes a frame exactly as long as the samples read from it.
    if (f.blockAlign != f.channels * f.bits / 8) {
        error = "block size " + std::to_string(f.blockAlign) + " does not match the format";
        return false;
    }
    return true;
}

std::int16_t ConvertSample(const std::uint8_t* p, const Format& f) {
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            return static_cast<std::int16_t>((p[0] - 128) * 256);
        case 16:
            return static_cast<std::int16_t>(ReadU16(p));
        case 24:
            // Skips the lowest of the three bytes and keeps the upper 16 bits, sign included.
            return static_cast<std::int16_t>(ReadU16(p + 1));
        default:
            break;
    }
    if (f.tag == kFormatFloat) {
        float v;
        const std::uint32_t bits = ReadU32(p);
        std::memcpy(&v, &bits, sizeof v);
        // Clamping would let a NaN through, and rounding one to an integer has no defined result,
        // so it plays as silence.
        if (!std::isfinite(v)) {
            return 0;
        }
        v = std::clamp(v, -1.0f, 1.0f);
        return static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    return static_cast<std::int16_t>(ReadU32(p) >> 16);
}

}  // namespace

bool WavDecoder::Recognises(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 12 && HasId(&bytes[0], "RIFF") && HasId(&bytes[8], "WAVE");
}

bool WavDecoder::Decode(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error) {
    if (!Recognises(bytes)) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> data;
    // The first chunk follows the 12 bytes of the RIFF id, its size and the WAVE id.
    std::size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const std::uint8_t* header = &bytes[offset];
        const std::size_t size = ReadU32(header + 4);
        const std::size_t bodyStart = offset + 8;
        // Compared by subtraction, which the loop condition keeps from going below zero; adding
        // size to bodyStart could wrap where size_t has 32 bits.
        if (size > bytes.size() - bodyStart) {
            error = std::string("chunk '") + std::string(reinterpret_cast<const char*>(header), 4) +
                    "' runs past the end of the file";
            return false;
        }
        const auto body = bytes.subspan(bodyStart, size);
        if (HasId(header, "fmt ")) {
            Format f;
            if (!ReadFormat(body, f, error)) {
                return false;
            }
            // A later fmt chunk replaces an earlier one, while the first data chunk wins.
            // Conversion waits for the end of the walk, so the two may come in either order.
            format = f;
        } else if (HasId(header, "data") && !data) {
            data = body;
        }
        offset = bodyStart + size + (size & 1);  // chunks are padded to an even size
    }
    if (!format) {
        error = "no fmt chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    // Rounds down, so an incomplete last frame is dropped: 10 bytes at 4 per frame give 2 frames.
    const std::size_t frames = data->size() / static_cast<std::size_t>(format->blockAlign);
    if (frames == 0) {
        error = "no audio data";
        return false;
    }
    const int bytesPerSample = format->bits / 8;
    out.channels = format->channels;
    out.sampleRate = format->sampleRate;
    out.samples.resize(frames * static_cast<std::size_t>(format->channels));
    const std::uint8_t* p = data->data();
    for (std::int16_t& sample : out.samples) {
        sample = ConvertSample(p, *format);
        p += bytesPerSample;
    }
    return true;
}

}  // namespace engine
