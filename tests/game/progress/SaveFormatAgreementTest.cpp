// The save's numbers are written and read by the same code on every build, so a save moves
// between the desktop and the browser unchanged. Here, where the library has floating-point
// to_chars/from_chars, that code must give exactly what those give.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "game/progress/SaveFormat.h"
#include "tests/support/numbers/NumberTextSample.h"

using game::SaveFormat;

namespace {

// Gives the library's shortest text that reads back to the same value. to_chars writes no
// terminating zero, so the end comes from result.ptr; 64 bytes are ample, as the longest such
// double takes 24 characters.
template <class T>
std::string ToChars(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Reads the whole text or nothing. from_chars stops without an error at the first character it
// cannot use, so "1e" would give 1 with the 'e' left over; comparing ptr with the end turns that
// down. It also accepts "inf" and "nan", which the isfinite check removes.
template <class T>
std::optional<T> FromChars(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

TEST(SaveFormatAgreementTest, WritesWhatToCharsWrites) {
    // Several values lie where the notation changes. to_chars takes the shorter of plain and
    // scientific form, and plain on a tie: 0.001 stays "0.001" because "1e-03" is just as long,
    // while 1e-4 becomes "1e-04", one character shorter than "0.0001".
    const double doubles[] = {
        0.1, 190.0, 1.5e16, 1e16, 1e15, 123456.789, 1e21, 1e22, 1e-7, 1e-5, -2.5, 100.0, 0.3,
        2.0 / 3, 5e-324, DBL_MAX, DBL_MIN, 1234567.0, 1e100, 0.001, 1e-4, 12345e6, -0.0, 0.0,
        99999999, 1.5e300,
        // a value whose shortest text an inexact printf makes one digit longer
        7.291122019556398e-304};
    for (double v : doubles) {
        // Texts are compared, not numbers, so -0.0 has to give "-0" and 0.0 has to give "0".
        EXPECT_EQ(SaveFormat::WriteDouble(v), ToChars(v)) << v;
    }
    const float floats[] = {1.08f,   0.033334f, 0.1f,  3.0f,        1e10f, 1e-10f,       FLT_MAX,
                            FLT_MIN, 1e-45f,    -7.5f, 16777216.0f, -0.0f, 2460775168.0f};
    for (float v : floats) {
        EXPECT_EQ(SaveFormat::WriteFloat(v), ToChars(v)) << v;
    }
    // The seed is fixed and the standard defines this generator's output exactly, so a failure can
    // be repeated on another platform.
    std::mt19937_64 random(20261223);
    for (int i = 0; i < 20000; ++i) {
        // Random bits taken as a double spread over the whole range of exponents, which random
        // numbers from an interval would not. Infinities and NaNs also turn up and are skipped,
        // since the comparison is for finite values.
        const double d = std::bit_cast<double>(random());
        if (std::isfinite(d)) {
            ASSERT_EQ(SaveFormat::WriteDouble(d), ToChars(d)) << std::hexfloat << d;
        }
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f)) {
            ASSERT_EQ(SaveFormat::WriteFloat(f), ToChars(f)) << std::hexfloat << f;
        }
        // Everyday amounts: a few decimals, as prices and money are.
        const double money =
            std::round(std::ldexp(static_cast<double>(random() >> 12), -20)) / 100.0;
        ASSERT_EQ(SaveFormat::WriteDouble(money), ToChars(money)) << money;
    }
}

TEST(SaveFormatAgreementTest, ReadsWhatFromCharsReads) {
    // The texts cover range as well as form. "3.5e38" is a good double but too large for a float,
    // so the two readers must differ on it, and "1e-400" is too small even for a double.
    const char* texts[] = {"190",     "0.1",   "-2.5",  "1.5e+16", "1.5E+16",  "1e16",   ".5",
                           "5.",      "-0",    "0",     "1e-7",    "4.9e-324", "1e-400", "1e400",
                           "1e308",   "2e308", "",      " 1",      "1 ",       "+1",     "0x10",
                           "inf",     "-inf",  "nan",   "1e",      "e5",       ".",      "-",
                           "--1",     "1.2.3", "1e+",   "1e5.5",   "١",        "1,5",    "00012",
                           "1e-0005", "0e999", "1e-50", "3.4e38",  "3.5e38"};
    for (const char* t : texts) {
        // Two empty results count as equal, so a text the library refuses must be refused here
        // too.
        EXPECT_EQ(SaveFormat::ReadDouble(t), FromChars<double>(t)) << '"' << t << '"';
        EXPECT_EQ(SaveFormat::ReadFloat(t), FromChars<float>(t)) << '"' << t << '"';
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i) {
        const double d = std::bit_cast<double>(random());
        if (std::isfinite(d)) {
            const std::string text = ToChars(d);
            ASSERT_EQ(SaveFormat::ReadDouble(text), d) << text;
        }
    }
}

// The browser check of the web build compares its writer with this digest (run_web_tests.py).
TEST(SaveFormatAgreementTest, TheWebChecksDigestIsWhatToCharsWrites) {
    std::ifstream file(RUSHLINE_SOURCE_DIR "/tests/web/reference/number-texts.digest");
    std::string expected;
    std::getline(file, expected);
    // ToChars is a template and cannot be passed without choosing a type, so a lambda wraps it for
    // each kind of number.
    const auto toChars = number_texts::Digest([](double v) { return ToChars(v); },
                                              [](float v) { return ToChars(v); });
    // The stored digest is checked against the library first and the save's writer second, so a
    // failure tells whether the file or the writer has drifted.
    EXPECT_EQ(toChars, expected) << "tests/web/reference/number-texts.digest";
    EXPECT_EQ(number_texts::Digest(SaveFormat::WriteDouble, SaveFormat::WriteFloat), toChars);
}
