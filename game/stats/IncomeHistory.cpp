/*
 * Keeps a sliding window of minute sums whose last slot is the newest minute. Adding income first
 * slides the window to the minute of the given play time and then adds to that last slot. The
 * window is written as text and read back with strict checks, so a damaged text gives no history
 * instead of a partial one.
 */
#include "game/stats/IncomeHistory.h"

#include <algorithm>
#include <cmath>

#include "game/progress/SaveFormat.h"
#include "game/stats/StatsSum.h"

namespace game {

std::int64_t IncomeHistory::MinuteOf(double playSeconds) {
    // Play time is never negative and stays far below the range of a 64-bit minute count.
    return playSeconds > 0.0 ? static_cast<std::int64_t>(std::floor(playSeconds / 60.0)) : 0;
}

void IncomeHistory::AdvanceTo(double playSeconds) {
    const std::int64_t minute = MinuteOf(playSeconds);
    if (minute <= newestMinute_) {
        return;
    }
    // From minute 10 to 13 the shift is 3: the three oldest sums rotate to the end and are zeroed
    // there, leaving minute 10 in the fourth slot from the end. A shift of 60 or more would leave
    // nothing to keep, and rotating by it would run past the array.
    const std::int64_t shift = minute - newestMinute_;
    if (shift >= kMinutes) {
        sums_.fill(0.0);
    } else {
        const auto by = static_cast<std::size_t>(shift);
        std::rotate(sums_.begin(), sums_.begin() + static_cast<std::ptrdiff_t>(by), sums_.end());
        std::fill(sums_.end() - static_cast<std::ptrdiff_t>(by), sums_.end(), 0.0);
    }
    newestMinute_ = minute;
}

void IncomeHistory::Add(double playSeconds, double income) {
    AdvanceTo(playSeconds);
    sums_.back() = StatsSum(sums_.back(), income);
}

double IncomeHistory::Largest() const {
    return *std::max_element(sums_.begin(), sums_.end());
}

std::string IncomeHistory::SumsText() const {
    std::string text;
    for (double sum : sums_) {
        if (!text.empty()) {
            text += ' ';
        }
        text += SaveFormat::WriteDouble(sum);
    }
    return text;
}

std::optional<IncomeHistory> IncomeHistory::Read(std::int64_t newestMinute, std::string_view sums) {
    if (newestMinute < 0) {
        return std::nullopt;
    }
    // Filled locally, so a failure halfway returns nothing of what was read.
    IncomeHistory history;
    history.newestMinute_ = newestMinute;
    std::size_t start = 0;
    for (int i = 0; i < kMinutes; ++i) {
        const std::size_t space = sums.find(' ', start);
        const bool last = i == kMinutes - 1;
        // Exactly one space between sums, none after the last.
        if (last != (space == std::string_view::npos)) {
            return std::nullopt;
        }
        const std::string_view entry = sums.substr(start, last ? sums.npos : space - start);
        const std::optional<double> sum = SaveFormat::ReadDouble(entry);
        if (!sum || *sum < 0.0) {
            return std::nullopt;
        }
        history.sums_[static_cast<std::size_t>(i)] = *sum;
        // After the last sum `space` is npos and this wraps to 0, but the loop ends before it is
        // used.
        start = space + 1;
    }
    return history;
}

}  // namespace game
