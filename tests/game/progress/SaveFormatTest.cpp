/*
 * Checks how SaveFormat turns doubles, floats, 32-bit integers and UTC dates into the save's text
 * and back. The writers are held to exact texts or to a round trip without loss, and the readers
 * must take a whole text or return nothing. Dates travel as tick counts from the start of year 1,
 * which TicksOf derives from Unix seconds. The tests share no state, so each can run alone.
 */
#include "game/progress/SaveFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/core/Calendar.h"

namespace game {
namespace {

TEST(SaveFormatDouble, WritesTheShortestFormThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    // Plain notation stays while it is no longer than scientific: 100 is "100" and not "1e+02",
    // but 1e16 would need 17 digits and becomes "1e+16".
    const Case cases[] = {
        {190.0, "190"},      {0.1, "0.1"},
        {100.0, "100"},      {1.5, "1.5"},
        {11.66, "11.66"},    {-2.5, "-2.5"},
        {0.0, "0"},          {1e16, "1e+16"},
        {1.5e16, "1.5e+16"}, {DBL_MAX, "1.7976931348623157e+308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveFormat::WriteDouble(c.value), c.text) << c.value;
        EXPECT_EQ(SaveFormat::ReadDouble(c.text), c.value) << c.text;
    }
}

TEST(SaveFormatDouble, RoundTripsAwkwardValuesExactly) {
    // 0.1 + 0.2 is not 0.3 and needs 17 digits, 4.94e-324 is the smallest positive double, and
    // 123456789012345678 lies beyond 2^53, where a double no longer holds each whole number.
    const double values[] = {
        0.1 + 0.2, 1.0 / 3.0,   337.5, 4.9406564584124654e-324, 123456789012345678.0,
        -0.0,      2147483648.0};
    for (double v : values) {
        const auto back = SaveFormat::ReadDouble(SaveFormat::WriteDouble(v));
        ASSERT_TRUE(back.has_value()) << v;
        // -0.0 == 0.0 is true, so the sign has to be compared on its own.
        EXPECT_EQ(std::signbit(*back), std::signbit(v));
        EXPECT_EQ(*back, v);
    }
}

// The reader takes more than the writer gives: a capital E, and an exponent of a single digit.
TEST(SaveFormatDouble, AcceptsTheGeneralScientificForm) {
    EXPECT_EQ(SaveFormat::ReadDouble("1.5E+16"), 1.5e16);
    EXPECT_EQ(SaveFormat::ReadDouble("2E-3"), 0.002);
    EXPECT_EQ(SaveFormat::ReadDouble("7.9228162514264338E+28"), 7.9228162514264338e28);
}

TEST(SaveFormatDouble, RejectsMalformedText) {
    // Leading and trailing characters count as errors, including spaces and a plus sign. "1e999"
    // is well formed but too large for a double, and is refused instead of becoming infinity.
    const char* bad[] = {"",   " 1",  "1 ",  "1,5", "12abc", "abc", "+1",
                         "1e", "--1", "inf", "nan", "1e999", "0x10"};
    for (const char* text : bad) {
        EXPECT_FALSE(SaveFormat::ReadDouble(text).has_value()) << '"' << text << '"';
    }
}

TEST(SaveFormatFloat, WritesAndReadsSinglePrecisionExactly) {
    const float values[] = {1.08f, 0.033334f, 1.0000103f, 0.5f, 1.2f, 3.4028235e38f, 1e-45f};
    for (float v : values) {
        EXPECT_EQ(SaveFormat::ReadFloat(SaveFormat::WriteFloat(v)), v) << v;
    }
    // The digits must be those a float needs. Widened to a double first, 1.08f would be written as
    // 1.0800000429153442.
    EXPECT_EQ(SaveFormat::WriteFloat(1.08f), "1.08");
    EXPECT_EQ(SaveFormat::WriteFloat(0.033334f), "0.033334");
    EXPECT_EQ(SaveFormat::ReadFloat("1.5E+2"), 150.0f);
    // "1e39" would fit a double but exceeds the largest float, about 3.4e38.
    for (const char* text : {"", "1e39", "abc", "1.0f", "nan"}) {
        EXPECT_FALSE(SaveFormat::ReadFloat(text).has_value()) << text;
    }
}

TEST(SaveFormatInt, ReadsWholeThirtyTwoBitNumbersOnly) {
    EXPECT_EQ(SaveFormat::ReadInt("150"), 150);
    EXPECT_EQ(SaveFormat::ReadInt("0"), 0);
    EXPECT_EQ(SaveFormat::ReadInt("-7"), -7);
    EXPECT_EQ(SaveFormat::ReadInt("2147483647"), 2147483647);
    // 2147483648 and -2147483649 are each one step outside the 32-bit range. "1e3" is refused
    // although its value is whole, as only plain digits with an optional minus are read.
    const char* bad[] = {"", "2147483648", "-2147483649", "1.5", "1e3", "12x", " 1", "+1"};
    for (const char* text : bad) {
        EXPECT_FALSE(SaveFormat::ReadInt(text).has_value()) << '"' << text << '"';
    }
}

std::int64_t TicksOf(std::int64_t unixSeconds) {
    return engine::kUnixEpochTicks + unixSeconds * engine::kTicksPerSecond;
}

TEST(SaveFormatDate, WritesIsoUtcWithWholeSeconds) {
    struct Case {
        std::int64_t unixSeconds;
        const char* text;
    };
    // The second before 1970 checks that negative Unix times count back into the previous day, and
    // 29 February 2000 that a century year divisible by 400 is a leap year.
    const Case cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {1'797'999'111, "2026-12-23T04:11:51Z"},
        {951'782'400, "2000-02-29T00:00:00Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {1'800'000'000, "2027-01-15T08:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveFormat::WriteDate(TicksOf(c.unixSeconds)), c.text);
        EXPECT_EQ(SaveFormat::ReadDate(c.text), TicksOf(c.unixSeconds)) << c.text;
    }
}

TEST(SaveFormatDate, DropsTheFractionOfASecondAndClampsToTheCalendarRange) {
    // The fraction is cut off, not rounded: one tick short of second 11 is still written as second
    // 10.
    EXPECT_EQ(SaveFormat::WriteDate(TicksOf(10) + 9'999'999), "1970-01-01T00:00:10Z");
    EXPECT_EQ(SaveFormat::WriteDate(0), "0001-01-01T00:00:00Z");
    // Ticks before year 1 or past year 9999 are written as the nearest date the four-digit form
    // can hold.
    EXPECT_EQ(SaveFormat::WriteDate(-5), "0001-01-01T00:00:00Z");
    EXPECT_EQ(SaveFormat::WriteDate(std::numeric_limits<std::int64_t>::max()),
              "9999-12-31T23:59:59Z");
    EXPECT_EQ(SaveFormat::ReadDate("0001-01-01T00:00:00Z"), 0);
}

TEST(SaveFormatDate, RejectsTextThatIsNotExactlyTheForm) {
    // Besides wrong punctuation, the list has dates of the right shape that no calendar holds: 30
    // February, 29 February in 2025, month 13, hour 24 and year 0.
    const char* bad[] = {"",
                         "2026-12-23 04:11:51Z",
                         "2026-12-23T04:11:51",
                         "2026-12-23T04:11:51.5Z",
                         "2026-02-30T00:00:00Z",
                         "2025-02-29T00:00:00Z",
                         "2026-13-01T00:00:00Z",
                         "2026-12-23T24:00:00Z",
                         "2026-12-23T04:60:00Z",
                         "0000-01-01T00:00:00Z",
                         "12/23/2026 4:11:51 AM",
                         "2026-1a-23T04:11:51Z"};
    for (const char* text : bad) {
        EXPECT_FALSE(SaveFormat::ReadDate(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace game
