// EventStore — where the SDK stand-ins' events end up: durable, append-only, readable.
//
// What it is for: the EventLog hands it batches of records; `Append` writes a batch in order,
// all or nothing, and numbers the records. `Query` reads them back in that order for the
// rushline-events tool, the web export and tests. Beside the events a store keeps a few small
// markers (the last run number, the install's first launch), the SDKs' own memory of the device.
//
// Backends: SqliteEventStore (desktop, a file beside the save), WebEventStore (browser local
// storage, bounded: the oldest events make room and are counted), MemoryEventStore (tests).
//
// Frame phase: none; calls run at once on the frame-loop thread.
// Never: throws, changes or deletes a stored event (the web log's bound drops the oldest whole
// events only, and counts them), or keeps a half-written batch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/events/EventFilter.h"
#include "sdk/events/EventRecord.h"

namespace sdk::events {

/// How an append ended.
struct AppendOutcome {
    enum class Kind {
        Written,  ///< every record is stored and has its id
        Full,     ///< the store has no room (disk or size limit); nothing of the batch is stored
        Failed,   ///< the store cannot be written now; nothing of the batch is stored
    };
    Kind kind = Kind::Written;
    std::string reason;  ///< why it was not written; empty when written

    bool Written() const { return kind == Kind::Written; }
};

class EventStore {
public:
    virtual ~EventStore() = default;

    /// Stores `records` in order and sets their ids; on failure nothing is stored and the ids
    /// stay as they were.
    virtual AppendOutcome Append(std::vector<EventRecord>& records) = 0;
    /// The stored records that match, in the order they were stored.
    virtual std::vector<EventRecord> Query(const EventFilter& filter = {}) const = 0;

    /// A marker's value; nullopt when it was never set (or cannot be read).
    virtual std::optional<std::string> Marker(std::string_view key) const = 0;
    /// Sets a marker durably; false when the store cannot keep it.
    virtual bool SetMarker(std::string_view key, std::string_view value) = 0;

    /// Events this store removed to stay within its bounds; 0 for a store that never does.
    virtual std::int64_t DroppedCount() const { return 0; }
    /// How log lines name this store, for example "event store /home/p/.local/.../events.sqlite".
    virtual std::string Describe() const = 0;
};

}  // namespace sdk::events
