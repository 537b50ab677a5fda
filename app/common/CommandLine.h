// CommandLine — the small pieces the game's command lines share: strict number reading,
// quoting a value in a message, the scripted tap "X,Y@FRAME", and argv as strings.
//
// Numbers are read whole or not at all: no '+', space, hex or trailing text. Floating-point text
// goes through fast_float, because the web toolchain's library has no floating-point
// from_chars; whole numbers use from_chars.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include <fast_float/fast_float.h>

namespace app {

template <class T>
bool ReadNumber(std::string_view text, T& out) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
        const auto result = fast_float::from_chars(text.data(), end, out);
        return result.ec == std::errc() && result.ptr == end;
    } else {
        const auto result = std::from_chars(text.data(), end, out);
        return result.ec == std::errc() && result.ptr == end;
    }
}

inline std::string Quoted(std::string_view value) {
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '\'';
    quoted += value;
    quoted += '\'';
    return quoted;
}

/// A press scripted for a replay or a test.
struct ScriptedTap {
    float x = 0.0f;  ///< pixels from the left
    float y = 0.0f;  ///< pixels from the top
    long frame = 1;  ///< the frame the press is seen in, 1-based
};

/// "X,Y@FRAME" with X, Y >= 0 (pixels) and FRAME from 1 to 100000000.
inline bool ReadTap(std::string_view text, ScriptedTap& tap) {
    const auto comma = text.find(',');
    const auto at = text.find('@');
    if (comma == std::string_view::npos || at == std::string_view::npos || at < comma) {
        return false;
    }
    float x = 0.0f, y = 0.0f;
    long frame = 0;
    if (!ReadNumber(text.substr(0, comma), x) ||
        !ReadNumber(text.substr(comma + 1, at - comma - 1), y) ||
        !ReadNumber(text.substr(at + 1), frame)) {
        return false;
    }
    if (!std::isfinite(x) || !std::isfinite(y) || x < 0.0f || y < 0.0f || frame < 1 ||
        frame > 100'000'000) {
        return false;
    }
    tap = {x, y, frame};
    return true;
}

/// The arguments after the program name.
inline std::vector<std::string> ArgumentsOf(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return args;
}

}  // namespace app
