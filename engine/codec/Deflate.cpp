#include "engine/codec/Deflate.h"

#include <cstdlib>
#include <limits>

// The renderer compiles the stb libraries with external names; these copies are private to
// this file, so the two never meet at link time.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

constexpr int kQuality = 8;  // stb's own choice for PNGs: a good ratio for a few KiB at once

}  // namespace

std::vector<std::uint8_t> Deflate::Compress(std::span<const std::uint8_t> bytes) {
    int length = 0;
    // stb takes a mutable pointer but only reads the data.
    unsigned char* stream = stbi_zlib_compress(const_cast<unsigned char*>(bytes.data()),
                                               static_cast<int>(bytes.size()), &length, kQuality);
    if (stream == nullptr) {
        return {};
    }
    std::vector<std::uint8_t> out(stream, stream + length);
    STBIW_FREE(stream);
    return out;
}

std::optional<std::vector<std::uint8_t>> Deflate::Decompress(std::span<const std::uint8_t> stream,
                                                             std::size_t size) {
    if (size > kLargestSize ||
        stream.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size + 1);  // one byte more: a stream that gives more fills it
    const int got = stbi_zlib_decode_buffer(
        reinterpret_cast<char*>(out.data()), static_cast<int>(out.size()),
        reinterpret_cast<const char*>(stream.data()), static_cast<int>(stream.size()));
    if (got < 0 || static_cast<std::size_t>(got) != size) {
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

}  // namespace engine
