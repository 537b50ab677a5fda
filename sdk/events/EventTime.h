// EventTime — the event store's clock: milliseconds since 1970-01-01 UTC, and its text forms.
//
// Records keep whole milliseconds; people and pipelines read ISO 8601 in UTC with milliseconds
// ("2027-01-15T08:30:00.250Z"). Reading accepts that form, the same without fraction or without
// the "Z" (still UTC), and a plain date ("2027-01-15", its midnight UTC).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sdk::events {

class EventTime {
public:
    /// Milliseconds since the Unix epoch of a calendar value in 100-ns ticks since 0001-01-01.
    static std::int64_t FromTicks(std::int64_t ticks);
    /// "YYYY-MM-DDTHH:MM:SS.mmmZ".
    static std::string Iso(std::int64_t ms);
    /// "YYYY-MM-DD HH:MM:SS.mmm", the form a date-time parser of any platform reads.
    static std::string Plain(std::int64_t ms);
    /// The time `text` names, or nullopt when it is none of the accepted forms.
    static std::optional<std::int64_t> Parse(std::string_view text);
};

}  // namespace sdk::events
