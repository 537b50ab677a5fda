/*
 * Checks the conversion between milliseconds since the Unix epoch, calendar ticks and UTC text.
 * Formatting and parsing are tested as inverses on the full form, then parsing alone on shorter
 * forms and on text it must refuse.
 */
#include <gtest/gtest.h>

#include "engine/core/Calendar.h"
#include "sdk/events/EventTime.h"

using sdk::events::EventTime;

TEST(EventTimeTest, WritesUtcWithMillisecondsAndReadsItBack) {
    const struct {
        std::int64_t ms;
        const char* iso;
    } rows[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1'800'000'000'250, "2027-01-15T08:00:00.250Z"},
        {951'782'400'000, "2000-02-29T00:00:00.000Z"},  // a leap day of a century leap year
        {-1, "1969-12-31T23:59:59.999Z"},               // before the epoch counts down
        {253'402'300'799'999, "9999-12-31T23:59:59.999Z"},
    };
    // For -1 ms the seconds round down to -1 and leave 999 ms, which gives 23:59:59.999 on the day
    // before the epoch.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.iso);
        EXPECT_EQ(EventTime::Iso(row.ms), row.iso);
        EXPECT_EQ(EventTime::Parse(row.iso), row.ms);
    }
    EXPECT_EQ(EventTime::Plain(1'800'000'000'250), "2027-01-15 08:00:00.250");
}

TEST(EventTimeTest, ReadsTheShorterFormsAndRefusesEverythingElse) {
    const std::int64_t midnight = 1'799'971'200'000;  // 2027-01-15T00:00:00Z
    EXPECT_EQ(EventTime::Parse("2027-01-15"), midnight);
    EXPECT_EQ(EventTime::Parse("2027-01-15T08:00:00"), midnight + 8 * 3'600'000);
    EXPECT_EQ(EventTime::Parse("2027-01-15 08:00:00Z"), midnight + 8 * 3'600'000);
    // Refusal is an empty optional, not a nearest guess: 2027 has no 29 February, hour 24 and
    // minute 60 do not roll over, and one fraction digit, an offset or a bare number is not
    // accepted.
    for (const char* bad :
         {"", "2027", "2027-1-15", "2027-02-29", "2027-13-01", "2027-01-15T24:00:00",
          "2027-01-15T08:60:00", "2027-01-15T08:00:00.5Z", "2027-01-15T08:00:00+01:00",
          "2027-01-15x", "yesterday", "1800000000000"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(EventTime::Parse(bad).has_value());
    }
}

TEST(EventTimeTest, CalendarTicksBecomeWholeMilliseconds) {
    EXPECT_EQ(EventTime::FromTicks(engine::kUnixEpochTicks), 0);
    // There are 10,000 ticks in a millisecond, so 12,345,678 ticks are 1234.5678 ms and give 1234.
    // One tick before the epoch is -0.0001 ms and goes down to -1.
    EXPECT_EQ(EventTime::FromTicks(engine::kUnixEpochTicks + 12'345'678), 1234);
    EXPECT_EQ(EventTime::FromTicks(engine::kUnixEpochTicks - 1), -1) << "floored, not truncated";
}
