/*
 * Reads the device clock and expresses it as 100-nanosecond ticks, with local time being the UTC
 * value plus the current zone offset.
 */
#include "engine/core/Calendar.h"

#include <chrono>
#include <ctime>

namespace engine {

std::int64_t SystemCalendar::UtcNowTicks() const {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return kUnixEpochTicks + since / 100;
}

std::int64_t SystemCalendar::LocalNowTicks() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    std::tm utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    // Offset of local time from UTC, daylight saving included.
    utc.tm_isdst = local.tm_isdst;
    // mktime reads both breakdowns as local time, so the zone cancels out and their difference is
    // the offset: 7200 seconds at UTC+2.
    const auto offsetSeconds = static_cast<std::int64_t>(std::difftime(std::mktime(&local), std::mktime(&utc)));
    return UtcNowTicks() + offsetSeconds * kTicksPerSecond;
}

}  // namespace engine
