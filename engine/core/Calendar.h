// Calendar — calendar time for saves, offline rewards and daily counters.
//
// Times are 100-nanosecond ticks since 0001-01-01 00:00:00 (the usual "ticks" of a
// date-time), in UTC or in the device's local time. The runtime holds one calendar;
// tests install a ManualCalendar and move it.
#pragma once

#include <cstdint>

namespace engine {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
/// Ticks from 0001-01-01 to the Unix epoch 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

class Calendar {
public:
    virtual ~Calendar() = default;
    virtual std::int64_t UtcNowTicks() const = 0;
    virtual std::int64_t LocalNowTicks() const = 0;
};

/// The device clock.
class SystemCalendar final : public Calendar {
public:
    std::int64_t UtcNowTicks() const override;
    std::int64_t LocalNowTicks() const override;
};

/// A clock that only moves when told to.
class ManualCalendar final : public Calendar {
public:
    explicit ManualCalendar(std::int64_t utcTicks = kUnixEpochTicks + 1'800'000'000LL * kTicksPerSecond,
                            std::int64_t localOffsetTicks = 0)
        : utc_(utcTicks), offset_(localOffsetTicks) {}

    std::int64_t UtcNowTicks() const override { return utc_; }
    std::int64_t LocalNowTicks() const override { return utc_ + offset_; }

    void SetUtcTicks(std::int64_t ticks) { utc_ = ticks; }
    void SetLocalOffsetTicks(std::int64_t offset) { offset_ = offset; }
    void AdvanceSeconds(double seconds) {
        utc_ += static_cast<std::int64_t>(seconds * static_cast<double>(kTicksPerSecond));
    }

private:
    std::int64_t utc_;
    std::int64_t offset_;
};

}  // namespace engine
