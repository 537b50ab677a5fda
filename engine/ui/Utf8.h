// Utf8 — decoding and encoding the UTF-8 text of labels and input fields.
//
// Decoding skips invalid bytes, stray continuation bytes and cut-off sequences (it never reads
// past the end); encoding writes one code point.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Utf8 {
public:
    static std::vector<char32_t> Decode(std::string_view text);
    static void Append(char32_t codePoint, std::string& out);
    /// The number of code points.
    static std::size_t Length(std::string_view text) { return Decode(text).size(); }
};

}  // namespace engine
