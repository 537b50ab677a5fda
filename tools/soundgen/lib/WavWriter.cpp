#include "tools/soundgen/lib/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace soundgen {
namespace {

void Put(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (char c : tag) {  // byte by byte: GCC 12 at -O3 flags a range insert as an overflow
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xffu));
    }
}

}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(const Signal& signal) {
    const auto dataBytes = static_cast<std::uint32_t>(signal.Size() * 2);
    const auto rate = static_cast<std::uint32_t>(signal.SampleRate());
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    Put(out, "RIFF");
    PutLittleEndian(out, 36 + dataBytes, 4);
    Put(out, "WAVE");
    Put(out, "fmt ");
    PutLittleEndian(out, 16, 4);        // size of the format block
    PutLittleEndian(out, 1, 2);         // PCM
    PutLittleEndian(out, 1, 2);         // mono
    PutLittleEndian(out, rate, 4);      // frames per second
    PutLittleEndian(out, rate * 2, 4);  // bytes per second
    PutLittleEndian(out, 2, 2);         // bytes per frame
    PutLittleEndian(out, 16, 2);        // bits per sample
    Put(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    for (float s : signal.Samples()) {
        const long q = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutLittleEndian(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(q)) & 0xffffu, 2);
    }
    return out;
}

}  // namespace soundgen
