#include "game/progress/SaveFormat.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <system_error>

#include <fast_float/fast_float.h>
#include <fmt/compile.h>

#include "engine/core/Calendar.h"

namespace game {
namespace {

// [SECTION] dates

constexpr std::int64_t kSecondsPerDay = 86'400;
// Last second of 9999-12-31 in ticks since 0001-01-01.
constexpr std::int64_t kMaxDateTicks = 3'155'378'975'990'000'000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// [SECTION] numbers
//
// {fmt} gives the shortest digits that read back to the same value (and the exact digits of a
// whole number), fast_float reads text; both are header-only, so the desktop and the web builds
// write and read the very same texts (the web toolchain's library has no floating-point
// to_chars/from_chars, and its printf is not exact).

/// The shortest round-trip digits of a finite, non-zero value without its sign, and the decimal
/// exponent of the first digit: 1500 → {"15", 3}, 0.001 → {"1", -3}. Kept on the stack: every
/// save writes dozens of numbers.
struct Digits {
    char digits[32];  // at most 17 significant digits (a double's) are needed
    int count = 0;
    int exponent = 0;

    std::string_view View() const { return {digits, static_cast<std::size_t>(count)}; }
};

template <class T>
Digits ShortestDigits(T value) {
    // {fmt}'s shortest form is fixed ("1500", "0.001") or scientific ("1.5e+16"), depending on
    // the size; either way it holds the digits and says where the point goes.
    char buffer[64];
    const auto written =
        fmt::format_to_n(buffer, sizeof buffer, FMT_COMPILE("{}"), std::fabs(value));
    const std::string_view text(buffer, std::min(written.size, sizeof buffer));
    const std::size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');

    Digits d;
    d.exponent = static_cast<int>(point == std::string_view::npos ? mantissa.size() : point) - 1;
    if (e != std::string_view::npos) {
        const char* from = text.data() + e + 1;
        from += *from == '+' ? 1 : 0;
        int shift = 0;
        std::from_chars(from, text.data() + text.size(), shift);
        d.exponent += shift;
    }
    bool leading = true;
    for (const char c : mantissa) {
        if (c == '.') {
            continue;
        }
        if (leading && c == '0') {
            --d.exponent;  // "0.001": the first digit is further right
            continue;
        }
        leading = false;
        d.digits[d.count++] = c;
    }
    while (d.count > 0 && d.digits[d.count - 1] == '0') {
        --d.count;
    }
    return d;
}

/// The text std::to_chars writes: fixed or scientific, whichever is shorter (fixed on a tie),
/// the exponent with at least two digits, a whole number with its exact digits (a float's
/// 2460775168, not 2460775200).
template <class T>
std::string Shortest(T value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    const std::string_view sign = std::signbit(value) ? "-" : "";
    if (value == 0) {
        return std::string(sign) + "0";
    }
    const Digits d = ShortestDigits(value);
    const std::string_view digits = d.View();
    const int n = d.count;
    const int exponent = d.exponent;

    std::string scientific(sign);
    scientific += digits[0];
    if (n > 1) {
        scientific += '.';
        scientific.append(digits.substr(1));
    }
    scientific += exponent < 0 ? "e-" : "e+";
    if (std::abs(exponent) < 10) {
        scientific += '0';
    }
    scientific += std::to_string(std::abs(exponent));

    std::string fixed(sign);
    if (exponent >= 0 && n <= exponent + 1) {
        if (exponent < std::numeric_limits<T>::digits10) {
            // Below 10^digits10 every whole number is exact in T, so its shortest digits and
            // zeros are its exact digits.
            fixed.append(digits);
            fixed.append(static_cast<std::size_t>(exponent + 1 - n), '0');
        } else if (static_cast<std::size_t>(exponent) > scientific.size()) {
            return scientific;  // the exact digits, at least `exponent` of them, are longer
        } else {
            fmt::format_to(std::back_inserter(fixed), FMT_COMPILE("{:.0f}"),
                           std::fabs(static_cast<double>(value)));
        }
    } else if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent + 1);
        fixed.append(digits.substr(0, whole));
        fixed += '.';
        fixed.append(digits.substr(whole));
    } else {
        fixed += "0.";
        fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
        fixed.append(digits);
    }
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

/// The whole text as a finite number, as std::from_chars reads it in the general format: no
/// space, '+' or hex; a value too large, or so small that it reads as zero, is out of range.
template <class T>
std::optional<T> ReadNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    T value{};
    const char* end = text.data() + text.size();
    const auto result = fast_float::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
    if (value == 0 && mantissa.find_first_of("123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string SaveFormat::WriteDouble(double value) {
    return Shortest(value);
}

std::optional<double> SaveFormat::ReadDouble(std::string_view text) {
    return ReadNumber<double>(text);
}

std::string SaveFormat::WriteFloat(float value) {
    return Shortest(value);
}

std::optional<float> SaveFormat::ReadFloat(std::string_view text) {
    return ReadNumber<float>(text);
}

std::optional<std::int32_t> SaveFormat::ReadInt(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::string SaveFormat::WriteDate(std::int64_t utcTicks) {
    using namespace std::chrono;
    const std::int64_t ticks =
        utcTicks < 0 ? 0 : (utcTicks > kMaxDateTicks ? kMaxDateTicks : utcTicks);
    const std::int64_t unixSeconds =
        FloorDiv(ticks - engine::kUnixEpochTicks, engine::kTicksPerSecond);
    const std::int64_t days = FloorDiv(unixSeconds, kSecondsPerDay);
    const std::int64_t secondOfDay = unixSeconds - days * kSecondsPerDay;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(secondOfDay / 3600),
                  static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
    return buffer;
}

std::optional<std::int64_t> SaveFormat::ReadDate(std::string_view text) {
    using namespace std::chrono;
    // 0123456789012345678
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z') {
        return std::nullopt;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, mo) || !ReadDigits(text, 8, 2, d) ||
        !ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) ||
        !ReadDigits(text, 17, 2, s)) {
        return std::nullopt;
    }
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    if (y < 1 || !date.ok() || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    const std::int64_t unixSeconds = days * kSecondsPerDay + h * 3600 + mi * 60 + s;
    return engine::kUnixEpochTicks + unixSeconds * engine::kTicksPerSecond;
}

}  // namespace game
