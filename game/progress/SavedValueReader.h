// SavedValueReader — reads one value of the saved game, and says so when it cannot be used.
//
// Each reader returns the stored value when the key holds an entry of the expected kind, well
// formed and inside the value's domain (`SavedRange`); otherwise it returns the caller's
// fallback. A missing key is a fresh game (or a key that older versions did not write) and falls
// back in silence. Anything else that falls back replaces a value of the player's, so it is
// reported on the error tier, which the game's log switch never silences: the key, what the store
// holds (quoted, unprintable bytes escaped) and the value used instead.
//
// Frame phase: the start-up load. It never writes to the store.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class PreferencesStore;
}

namespace game {

/// The values a saved number may take: finite, from `min` to `max` (both included), or strictly
/// above `min` when `aboveMin` is set.
struct SavedRange {
    double min = 0.0;
    double max = 0.0;
    bool aboveMin = false;

    bool Contains(double value) const;
    /// "[0, 1000]" or "(0, 1000]".
    std::string Text() const;
};

class SavedValueReader {
public:
    /// Reads from `store`; a null store reads as empty.
    explicit SavedValueReader(const engine::PreferencesStore* store) : store_(store) {}

    /// An int entry inside `range`.
    int Int(std::string_view key, int fallback, SavedRange range) const;
    /// A float entry inside `range`.
    float Float(std::string_view key, float fallback, SavedRange range) const;
    /// A string entry holding a double in the save's text form, inside `range`.
    double TextDouble(std::string_view key, double fallback, SavedRange range) const;
    /// A string entry holding a date in the save's text form.
    std::string Date(std::string_view key, const std::string& fallback) const;
    /// The string at `key`; empty in silence when the key is missing, empty and reported (with
    /// `fallbackText` as what is used instead) when it holds another kind of entry.
    std::optional<std::string> String(std::string_view key, std::string_view fallbackText) const;

    bool Has(std::string_view key) const;

    /// Reports one saved value that cannot be used: `problem` says why, `used` what replaces it.
    static void Report(std::string_view key, std::string_view stored, std::string_view problem,
                       std::string_view used);
    /// `text` in double quotes, with quotes, backslashes and bytes outside printable ASCII escaped
    /// and anything past 80 bytes cut.
    static std::string Quoted(std::string_view text);

private:
    /// What `key` holds, as a report shows it: "\"abc\"", "the float 1.5", …
    std::string Describe(std::string_view key) const;
    /// `value` when it is inside `range`; else `fallback`, reported.
    template <class T>
    T InRange(std::string_view key, T value, T fallback, SavedRange range) const;
    /// String(), with the text of what is used instead made by `used()` only for a report.
    template <class UsedText>
    std::optional<std::string> Text(std::string_view key, UsedText used) const;

    const engine::PreferencesStore* store_;
};

}  // namespace game
