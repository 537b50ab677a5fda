// FuzzCheck — what a fuzz target uses to say an input broke a rule.
//
// `FUZZ_EXPECT(ok, what)` aborts with `what` on standard error when `ok` is false; libFuzzer (or
// ReplayMain where there is none) then keeps the input as a crash file, like a sanitizer report.
// `what` is only made when the check fails: the checks run millions of times.
// `Quiet` keeps the game's log off the fuzzer's output: damaged values are reported on the
// error tier at every run, and writing millions of those lines would be most of the work.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

[[noreturn]] inline void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

#define FUZZ_EXPECT(ok, what)   \
    do {                        \
        if (!(ok)) {            \
            ::fuzz::Fail(what); \
        }                       \
    } while (false)

/// Sends every log line nowhere, for the rest of the process.
inline void Quiet() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

/// `text` with bytes outside printable ASCII as \xNN, for a failure message.
inline std::string Printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            out += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

}  // namespace fuzz
