/*
 * Scrambles text by XORing its bytes with a repeating key and carries the result as Base64. XOR
 * undoes itself, so Encrypt and Decrypt share Encode and differ in whether the Base64 step comes
 * after or before it.
 */
#include "game/analytics/XOREncryption.h"

#include "engine/codec/Base64.h"

namespace Tarnwick {
namespace {

std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

}  // namespace

std::vector<std::uint8_t>& XOREncryption::Encode(std::vector<std::uint8_t>& bytes,
                                                 const std::vector<std::uint8_t>& key) {
    if (key.empty()) {
        return bytes;
    }
    std::size_t j = 0;
    for (std::uint8_t& b : bytes) {
        b = static_cast<std::uint8_t>(b ^ key[j]);
        // Wraps without a modulo: a 3-byte key gives j = 0, 1, 2, 0. The early return for an empty
        // key keeps key[j] in range.
        j = j + 1 == key.size() ? 0 : j + 1;
    }
    return bytes;
}

std::string XOREncryption::Encrypt(std::string_view a_value, std::string_view a_key) {
    std::vector<std::uint8_t> bytes = BytesOf(a_value);
    return engine::Base64::Encode(Encode(bytes, BytesOf(a_key)));
}

std::optional<std::string> XOREncryption::Decrypt(std::string_view a_value,
                                                  std::string_view a_key) {
    std::optional<std::vector<std::uint8_t>> bytes = engine::Base64::Decode(a_value);
    if (!bytes) {
        return std::nullopt;
    }
    Encode(*bytes, BytesOf(a_key));
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace Tarnwick
