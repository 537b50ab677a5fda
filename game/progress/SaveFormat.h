// SaveFormat — the text forms of numbers and dates kept in the preferences store.
//
// Doubles are written in the shortest form that reads back to the same value ("190",
// "0.1", "1.5e+16") and read with a culture-independent parser that also accepts the
// general "1.5E+16" form. Dates are calendar times in UTC written as ISO 8601 with whole
// seconds, "2026-12-23T04:11:51Z"; the offline reward reads the last save time with the
// same helper. Readers never throw: malformed text gives an empty optional and the caller
// takes its documented fallback.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class SaveFormat {
public:
    /// Shortest round-trip text of a finite double; "inf", "-inf" or "nan" otherwise.
    static std::string WriteDouble(double value);
    /// The whole text as a finite double: decimal or scientific, optional leading '-'.
    /// Empty for empty text, stray characters, out-of-range or non-finite values.
    static std::optional<double> ReadDouble(std::string_view text);

    /// Shortest text that reads back to the same float ("1.08", not 1.08000004...).
    static std::string WriteFloat(float value);
    /// The whole text as a finite float, same rules as ReadDouble (parsed in single precision).
    static std::optional<float> ReadFloat(std::string_view text);

    /// The whole text as a decimal int (optional leading '-'); empty when it is not one
    /// or does not fit 32 bits.
    static std::optional<std::int32_t> ReadInt(std::string_view text);

    /// Calendar ticks (100 ns since 0001-01-01, UTC) as "YYYY-MM-DDTHH:MM:SSZ"; the part
    /// below one second is dropped. Ticks outside years 1..9999 are clamped to that range.
    static std::string WriteDate(std::int64_t utcTicks);
    /// Ticks of a date written by WriteDate; empty when the text is not exactly that form
    /// or names an impossible date or time.
    static std::optional<std::int64_t> ReadDate(std::string_view text);
};

}  // namespace game
