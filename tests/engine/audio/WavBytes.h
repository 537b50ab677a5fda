// WavBytes — builds WAV files in memory for the decoder tests, chunk by chunk, so a test
// can write exactly the malformed file it needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rushline_test {

class WavBytes {
public:
    WavBytes& Chunk(const std::string& id, const std::vector<std::uint8_t>& body, bool pad = true) {
        Append(id);
        U32(static_cast<std::uint32_t>(body.size()));
        chunks_.insert(chunks_.end(), body.begin(), body.end());
        if (pad && body.size() % 2 == 1) {
            chunks_.push_back(0);
        }
        return *this;
    }
    /// A plain fmt chunk.
    WavBytes& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                     std::uint16_t bits, std::uint16_t blockAlign = 0) {
        if (blockAlign == 0) {
            blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
        }
        std::vector<std::uint8_t> b;
        Put16(b, tag);
        Put16(b, channels);
        Put32(b, rate);
        Put32(b, rate * blockAlign);
        Put16(b, blockAlign);
        Put16(b, bits);
        return Chunk("fmt ", b);
    }
    /// The whole file: RIFF header plus the chunks so far.
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
        Put32(out, static_cast<std::uint32_t>(chunks_.size() + 4));
        out.insert(out.end(), {'W', 'A', 'V', 'E'});
        out.insert(out.end(), chunks_.begin(), chunks_.end());
        return out;
    }

    static void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    static void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }

private:
    void Append(const std::string& id) {
        chunks_.insert(chunks_.end(), id.begin(), id.begin() + 4);
    }
    void U32(std::uint32_t v) { Put32(chunks_, v); }
    std::vector<std::uint8_t> chunks_;
};

}  // namespace rushline_test
