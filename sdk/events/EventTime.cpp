/*
 * Converts between milliseconds since the Unix epoch and calendar text, in integer arithmetic and
 * always in UTC. Writing splits the count into a day number and the rest of the day, then turns
 * the day into a date; reading checks each field by position and runs the date arithmetic the
 * other way. Both directions count years from 1 March, so that a leap day falls at the end of its
 * year.
 */
#include "sdk/events/EventTime.h"

#include <charconv>
#include <cstdio>

#include "engine/core/Calendar.h"

namespace sdk::events {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-date algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the year before: 1970-01-01 becomes year
    // 1969, so era 4, year 369 of the era and day 306, which gives 584388 + 135080 - 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    // Rounds down by hand, as plain division would put days just before year 0 in era 0 and make
    // doe negative.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// Rounds down where plain division rounds towards zero: -1 ms gives day -1, not 0, so Format gets
// 86399999 ms within the day and writes 1969-12-31 23:59:59.999.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::string Format(std::int64_t ms, char separator, bool zone) {
    const std::int64_t days = FloorDiv(ms, kMsPerDay);
    const std::int64_t inDay = ms - days * kMsPerDay;
    const Civil c = CivilFromDays(days);
    // inDay is from 0 to one day less a millisecond, so each field has its digits.
    const auto day = static_cast<unsigned long>(inDay);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u%c%02lu:%02lu:%02lu.%03lu%s",
                  static_cast<long long>(c.year), c.month, c.day, separator, day / 3'600'000 % 24,
                  day / 60'000 % 60, day / 1000 % 60, day % 1000, zone ? "Z" : "");
    return text;
}

// Reads exactly `digits` decimal digits at `pos`.
bool Digits(std::string_view text, std::size_t pos, std::size_t digits, unsigned& out) {
    if (pos + digits > text.size()) {
        return false;
    }
    // from_chars stops at the first non-digit and still succeeds, so without this loop "1a" would
    // pass as 1.
    for (std::size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return std::from_chars(text.data() + pos, text.data() + pos + digits, out).ec == std::errc();
}

bool ValidDate(unsigned y, unsigned m, unsigned d) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) {
        return false;
    }
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

}  // namespace

std::int64_t EventTime::FromTicks(std::int64_t ticks) {
    return FloorDiv(ticks - engine::kUnixEpochTicks, engine::kTicksPerSecond / 1000);
}

std::string EventTime::Iso(std::int64_t ms) {
    return Format(ms, 'T', true);
}

std::string EventTime::Plain(std::int64_t ms) {
    return Format(ms, ' ', false);
}

std::optional<std::int64_t> EventTime::Parse(std::string_view text) {
    unsigned y = 0, mo = 0, d = 0;
    // The length test must come before text[4] is read; Digits checks its own bounds.
    if (!Digits(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, mo) ||
        text[7] != '-' || !Digits(text, 8, 2, d) || !ValidDate(y, mo, d)) {
        return std::nullopt;
    }
    std::int64_t ms = DaysFromCivil(y, mo, d) * kMsPerDay;
    if (text.size() == 10) {
        return ms;
    }
    unsigned h = 0, mi = 0, s = 0, frac = 0;
    if (text.size() < 19 || (text[10] != 'T' && text[10] != ' ') || !Digits(text, 11, 2, h) ||
        text[13] != ':' || !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s) ||
        h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    std::size_t pos = 19;
    if (pos < text.size() && text[pos] == '.') {
        // A fraction has exactly three digits: ".25" fails here, and ".2500" leaves a 0 that the
        // end check refuses.
        if (!Digits(text, pos + 1, 3, frac)) {
            return std::nullopt;
        }
        pos += 4;
    }
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    return ms + h * 3'600'000LL + mi * 60'000LL + s * 1000LL + frac;
}

}  // namespace sdk::events
