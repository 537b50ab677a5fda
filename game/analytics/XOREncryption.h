// XOREncryption — the scrambling of the advertising side's stored records: each byte XOR the
// next byte of a key that cycles (a 4-byte key on 10 bytes uses key bytes 0,1,2,3,0,1,2,3,0,1),
// carried as Base64 text. It keeps casual edits of a saved value out, nothing more: it is not
// encryption and holds no secret.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

class XOREncryption {
public:
    /// XORs `bytes` in place with the cycling `key` and returns them; an empty key changes
    /// nothing.
    static std::vector<std::uint8_t>& Encode(std::vector<std::uint8_t>& bytes,
                                             const std::vector<std::uint8_t>& key);
    /// The UTF-8 bytes of `a_value` encoded with those of `a_key`, as Base64 text.
    static std::string Encrypt(std::string_view a_value, std::string_view a_key);
    /// The Base64 text decoded and encoded with the key, as text; nullopt when the text is not
    /// Base64.
    static std::optional<std::string> Decrypt(std::string_view a_value, std::string_view a_key);
};

}  // namespace Tarnwick
