// NumberTextSample — one fixed sample of doubles and floats, and a digest of the texts a writer
// gives them, so the save's number texts can be compared between builds that cannot run each
// other's code: the desktop tests check the digest of std::to_chars against
// tests/web/reference/number-texts.digest, the browser checks that of the web build's writer.
//
// The sample: values that have tripped writers before, then bit patterns and everyday amounts
// from a seeded std::mt19937_64, whose sequence the standard fixes on every library.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace number_texts {

/// How many random values of each kind the sample holds after the fixed ones.
constexpr int kRandomCount = 5000;

/// Calls `onDouble(double)` and `onFloat(float)` for every finite value of the sample, in order.
template <class OnDouble, class OnFloat>
void ForEachValue(OnDouble onDouble, OnFloat onFloat) {
    for (double v : {0.1,
                     190.0,
                     1.5e16,
                     1e16,
                     1e15,
                     123456.789,
                     1e21,
                     1e22,
                     1e-7,
                     1e-5,
                     -2.5,
                     0.3,
                     2.0 / 3.0,
                     5e-324,
                     1.7976931348623157e308,
                     2.2250738585072014e-308,
                     1234567.0,
                     1e100,
                     0.001,
                     1e-4,
                     -0.0,
                     0.0,
                     99999999.0,
                     1.5e300,
                     7.291122019556398e-304}) {
        onDouble(v);
    }
    for (float v : {1.08f, 0.033334f, 0.1f, 3.0f, 1e10f, 1e-10f, 3.4028235e38f, 1.1754944e-38f,
                    1e-45f, -7.5f, 16777216.0f, -0.0f, 2460775168.0f}) {
        onFloat(v);
    }
    std::mt19937_64 random(20261223);
    for (int i = 0; i < kRandomCount; ++i) {
        const std::uint64_t bits = random();
        double d = 0.0;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) {
            onDouble(d);
        }
        const auto low = static_cast<std::uint32_t>(random());
        float f = 0.0f;
        std::memcpy(&f, &low, sizeof f);
        if (std::isfinite(f)) {
            onFloat(f);
        }
        // Everyday amounts: a few decimals, as prices and money are.
        onDouble(std::round(std::ldexp(static_cast<double>(random() >> 12), -20)) / 100.0);
    }
}

/// "COUNT HASH": the number of texts and the 64-bit FNV-1a hash (hex) of them, each ended by a
/// new line, as `writeDouble` and `writeFloat` write the sample.
template <class WriteDouble, class WriteFloat>
std::string Digest(WriteDouble writeDouble, WriteFloat writeFloat) {
    std::uint64_t hash = 14695981039346656037ULL;
    long count = 0;
    const auto add = [&](const std::string& text) {
        for (char c : text + "\n") {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        }
        ++count;
    };
    ForEachValue([&](double v) { add(writeDouble(v)); }, [&](float v) { add(writeFloat(v)); });
    char hex[17];
    for (int i = 0; i < 16; ++i) {
        hex[i] = "0123456789abcdef"[(hash >> (60 - 4 * i)) & 15u];
    }
    hex[16] = '\0';
    return std::to_string(count) + " " + hex;
}

}  // namespace number_texts
