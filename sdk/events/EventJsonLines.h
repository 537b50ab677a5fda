// EventJsonLines — the export form of events: one JSON object per line.
//
//   {"id":7,"time":"2027-01-15T08:30:00.250Z","run":3,"source":"analytics","name":"level_start",
//    "flushed":true,"parameters":{"level_number":"0", "game_mode":"Normal", ...}}
//
// (one line each; wrapped here). "parameters" is the stored JSON text spliced in unchanged, so
// the line carries the parameters exactly as sent (a line break between tokens, which only
// pretty-printed JSON has, becomes a space); "id" is left out for a record not stored yet
// (the collector's copy of an event the store could not take). A stored text that is not a JSON
// object (only a damaged or hand-edited store holds one) goes out as a JSON string instead, so
// every line stays valid JSON. The rushline-events export, the collector's batches and the web
// build's download all use this form.
#pragma once

#include <string>
#include <vector>

#include "sdk/events/EventRecord.h"
#include "sdk/events/EventStore.h"

namespace sdk::events {

class EventJsonLines {
public:
    /// One line, without the newline.
    static std::string Line(const EventRecord& record);
    /// Every record's line, each ending with "\n".
    static std::string Render(const std::vector<EventRecord>& records);
    /// Everything `store` holds, in this form: the file the web build offers for download.
    static std::string Export(const EventStore& store) { return Render(store.Query()); }
    /// A text as a JSON string (invalid UTF-8 is replaced, never an error).
    static std::string Quote(const std::string& text);
    /// A number as JSON writes it (the shortest text that reads back the same), or "null" for
    /// a value JSON has no number for (NaN, infinities).
    static std::string Number(double value);
    /// True when `text` is one JSON object.
    static bool IsJsonObject(const std::string& text);
};

}  // namespace sdk::events
