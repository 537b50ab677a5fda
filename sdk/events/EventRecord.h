// EventRecord — one event as the local event store keeps it.
//
// Every SDK stand-in (analytics, attribution, revenue, social) reports through the EventLog,
// which turns each report into one record. The parameters are the JSON object text exactly as
// the caller sent it (spacing and key order included), so what a person reads back with
// rushline-events is byte for byte what the game sent.
#pragma once

#include <cstdint>
#include <string>

namespace sdk::events {

struct EventRecord {
    std::int64_t id = 0;      ///< the store's sequence number, from 1; 0 until stored
    std::int64_t timeMs = 0;  ///< when it was reported: milliseconds since 1970-01-01 UTC
    std::string source;       ///< the SDK: "analytics", "attribution", "revenue" or "social"
    std::string name;         ///< the event name as sent
    std::string parameters;   ///< a JSON object, exactly as sent ("{}" for none)
    std::int64_t run = 0;     ///< the run of the application it came from, from 1
    bool flushed = false;     ///< the caller asked for the buffer to be sent right after it

    bool operator==(const EventRecord&) const = default;
};

}  // namespace sdk::events
