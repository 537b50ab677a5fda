// IncomeHistory — the income of the last hour of play, one sum per minute, for the stats chart.
//
// Minutes are counted on the player's whole play time (seconds of game time over every session),
// so the hour goes on across restarts and level changes and never counts time away from the game.
// The window always holds the 60 minutes that end with the newest one seen; moving it on to a
// later minute empties the minutes in between. A time before the newest minute (which play never
// gives) adds to the newest.
//
// Stored as two values (see TransitStatsStore): the newest minute and the 60 sums as text, oldest
// first, separated by single spaces.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class IncomeHistory {
public:
    static constexpr int kMinutes = 60;
    using Minutes = std::array<double, kMinutes>;

    /// Adds `income` to the minute of `playSeconds`, moving the window on to it first.
    void Add(double playSeconds, double income);
    /// Moves the window on to the minute of `playSeconds`; the minutes skipped hold nothing.
    void AdvanceTo(double playSeconds);

    /// The sums, oldest first; the last is the minute of the newest time seen.
    const Minutes& Sums() const { return sums_; }
    /// The index of the newest minute of play (minute 0 is the first of the first session).
    std::int64_t NewestMinute() const { return newestMinute_; }
    /// The largest sum of the window (0 for an empty one).
    double Largest() const;

    /// The sums as stored text.
    std::string SumsText() const;
    /// The history a stored pair describes; empty when the text is not 60 finite sums from 0 up,
    /// or the minute is negative.
    static std::optional<IncomeHistory> Read(std::int64_t newestMinute, std::string_view sums);

private:
    static std::int64_t MinuteOf(double playSeconds);

    Minutes sums_{};
    std::int64_t newestMinute_ = 0;
};

}  // namespace game
