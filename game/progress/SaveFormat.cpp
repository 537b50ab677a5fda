#include "game/progress/SaveFormat.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/core/Calendar.h"
#include "game/progress/PortableNumberText.h"

namespace game {
namespace {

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

}  // namespace

// The web toolchain's library has no floating-point to_chars/from_chars; PortableNumberText
// writes and reads the same texts there.
#if !defined(__cpp_lib_to_chars)
std::string SaveFormat::WriteDouble(double value) {
    return PortableNumberText::Write(value);
}
std::optional<double> SaveFormat::ReadDouble(std::string_view text) {
    return PortableNumberText::ReadDouble(text);
}
std::string SaveFormat::WriteFloat(float value) {
    return PortableNumberText::Write(value);
}
std::optional<float> SaveFormat::ReadFloat(std::string_view text) {
    return PortableNumberText::ReadFloat(text);
}
#else
std::string SaveFormat::WriteDouble(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<double> SaveFormat::ReadDouble(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string SaveFormat::WriteFloat(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<float> SaveFormat::ReadFloat(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

#endif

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
