// WebEventLog — the web build's event log as it lives in one browser-storage value: bounded,
// oldest first out, and counted.
//
//   {"format":1,"nextId":42,"dropped":3,"markers":{"run":"7"},
//    "events":[{"id":4,"time":1800000000000,"run":7,"source":"analytics","name":"level_start",
//               "flushed":true,"parameters":"{\"level_number\":\"0\", ...}"}, ...]}
//
// The parameters are kept as the text that was sent. `Append` keeps the newest `maxEvents`
// events within about `maxBytes` characters of text, dropping whole events from the oldest end
// and adding them to `dropped`. Each event's text is made once and shared between copies of
// the log, so copying the log (WebEventStore appends to a copy) and writing it stay cheap. No
// browser code: the native tests check it, and WebEventStore
// puts it in local storage.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/events/EventFilter.h"
#include "sdk/events/EventRecord.h"

namespace sdk::events {

class WebEventLog {
public:
    WebEventLog(std::size_t maxEvents, std::size_t maxBytes)
        : maxEvents_(maxEvents), maxBytes_(maxBytes) {}

    /// Reads a stored text; false with a reason (and this log unchanged) when it is not one.
    bool Read(const std::string& text, std::string& error);
    /// The text to store.
    std::string Write() const;

    /// Numbers and keeps the records, then drops the oldest events past the bounds.
    void Append(std::vector<EventRecord>& records);
    /// Drops the oldest `count` events (to make room when the browser refuses a write).
    void DropOldest(std::size_t count);

    std::vector<EventRecord> Query(const EventFilter& filter) const;
    std::size_t Size() const { return events_.size(); }
    std::int64_t Dropped() const { return dropped_; }
    std::optional<std::string> Marker(const std::string& key) const;
    void SetMarker(const std::string& key, const std::string& value) { markers_[key] = value; }

private:
    struct Stored {
        EventRecord record;
        std::string json;  // its text in the stored value
    };
    static std::string EventJson(const EventRecord& record);

    std::size_t maxEvents_;
    std::size_t maxBytes_;
    std::deque<std::shared_ptr<const Stored>> events_;
    std::size_t bytes_ = 0;
    std::int64_t nextId_ = 1;
    std::int64_t dropped_ = 0;
    std::map<std::string, std::string> markers_;
};

}  // namespace sdk::events
