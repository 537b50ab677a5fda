/*
 * Cuts the text into lines and makes each well-formed one a table entry, its first character
 * choosing the type ValueOf tries.
 */
#include "tests/fuzz/support/SavedTableText.h"

#include <charconv>
#include <string>

namespace fuzz {
namespace {

engine::PreferenceValue ValueOf(char kind, std::string_view text) {
    const char* end = text.data() + text.size();
    if (kind == 'i') {
        int value = 0;
        const auto result = std::from_chars(text.data(), end, value);
        // from_chars succeeds on a leading number alone, so without the end check "12x" would load
        // as 12 instead of staying a string.
        if (result.ec == std::errc() && result.ptr == end && !text.empty()) {
            return value;
        }
    } else if (kind == 'f') {
        float value = 0.0f;
        const auto result = std::from_chars(text.data(), end, value);
        if (result.ec == std::errc() && result.ptr == end && !text.empty()) {
            return value;
        }
    }
    return std::string(text);
}

}  // namespace

engine::PreferenceTable ReadSavedTable(std::string_view text) {
    engine::PreferenceTable table;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t eq = line.find('=');
        // The size test guards line[1]; with the kind and space fixed, '=' sits at 2 or later, so
        // eq - 2 below cannot wrap.
        if (line.size() < 2 || line[1] != ' ' || eq == std::string_view::npos ||
            (line[0] != 'i' && line[0] != 'f' && line[0] != 's')) {
            continue;
        }
        // Splits at the first '=', so "s a=b=c" stores "b=c" under "a"; a repeated key keeps its
        // last value.
        table[std::string(line.substr(2, eq - 2))] = ValueOf(line[0], line.substr(eq + 1));
    }
    return table;
}

}  // namespace fuzz
