// The web build writes and reads save numbers with PortableNumberText; here, where the library
// has floating-point to_chars/from_chars, SaveFormat uses those, so the two must agree exactly.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

#include "game/progress/PortableNumberText.h"
#include "game/progress/SaveFormat.h"

using game::PortableNumberText;
using game::SaveFormat;

// The samples include the largest and smallest magnitudes, negative zero, and values near the
// switch between plain and exponent notation. Texts are compared, so a different notation fails
// even when the number is the same.
TEST(PortableNumberTextTest, WritesWhatToCharsWrites) {
    const double doubles[] = {0.1,     190.0,   1.5e16,  1e16,      1e15,   123456.789, 1e21,
                              1e22,    1e-7,    1e-5,    -2.5,      100.0,  0.3,        2.0 / 3,
                              5e-324,  DBL_MAX, DBL_MIN, 1234567.0, 1e100,  0.001,      1e-4,
                              12345e6, -0.0,    0.0,     99999999,  1.5e300};
    for (double v : doubles) {
        EXPECT_EQ(PortableNumberText::Write(v), SaveFormat::WriteDouble(v)) << v;
    }
    const float floats[] = {1.08f,   0.033334f, 0.1f,   3.0f,        1e10f, 1e-10f,
                            FLT_MAX, FLT_MIN,   1e-45f, 16777216.0f, -7.5f};
    for (float v : floats) {
        EXPECT_EQ(PortableNumberText::Write(v), SaveFormat::WriteFloat(v)) << v;
    }
    // The fixed seed repeats the same numbers on every run, so a failure can be reproduced.
    std::mt19937_64 random(20261223);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than random amounts reach every exponent, tiny subnormal numbers
        // included. The patterns that are NaN or infinite are skipped.
        const double d = std::bit_cast<double>(random());
        if (std::isfinite(d)) {
            ASSERT_EQ(PortableNumberText::Write(d), SaveFormat::WriteDouble(d))
                << std::hexfloat << d;
        }
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f)) {
            ASSERT_EQ(PortableNumberText::Write(f), SaveFormat::WriteFloat(f))
                << std::hexfloat << f;
        }
        // Everyday amounts: a few decimals, as prices and money are.
        const double money =
            std::round(std::ldexp(static_cast<double>(random() >> 12), -20)) / 100.0;
        // The shift leaves 52 bits, which a double holds exactly; scaled by 2^-20 they stay below
        // 2^32, so the amounts run from 0 to about 42.9 million with two decimals.
        ASSERT_EQ(PortableNumberText::Write(money), SaveFormat::WriteDouble(money)) << money;
    }
}

// Only agreement is checked, so malformed texts such as "1e", "+1" or " 1" need the same answer
// from both readers.
TEST(PortableNumberTextTest, ReadsWhatFromCharsReads) {
    const char* texts[] = {"190", "0.1", "-2.5",  "1.5e+16",  "1.5E+16", "1e16",  ".5",    "5.",
                           "-0",  "0",   "1e-7",  "4.9e-324", "1e-400",  "1e400", "1e308", "2e308",
                           "",    " 1",  "1 ",    "+1",       "0x10",    "inf",   "-inf",  "nan",
                           "1e",  "e5",  ".",     "-",        "--1",     "1.2.3", "1e+",   "1e5.5",
                           "١",   "1,5", "00012", "1e-0005"};
    for (const char* t : texts) {
        EXPECT_EQ(PortableNumberText::ReadDouble(t), SaveFormat::ReadDouble(t)) << '"' << t << '"';
        // The float reader gets the same texts because its range is narrower: 1e308 fits a double
        // but is far beyond a float.
        EXPECT_EQ(PortableNumberText::ReadFloat(t), SaveFormat::ReadFloat(t)) << '"' << t << '"';
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i) {
        const double d = std::bit_cast<double>(random());
        if (std::isfinite(d)) {
            const std::string text = SaveFormat::WriteDouble(d);
            // Text from one writer goes through the other reader and must give back the very same
            // double, not just a close one.
            ASSERT_EQ(PortableNumberText::ReadDouble(text), d) << text;
        }
    }
}
