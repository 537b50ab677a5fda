// WebEventStore — the web build's event store: a bounded log in the browser's local storage,
// under its own key (not the preferences'), which survives reloads.
//
// Each append rewrites the one stored value (WebEventLog's text) with a synchronous
// `localStorage.setItem`, so the log is whole after any reload. When the browser refuses the
// write (its storage is full), the oldest half of the log makes room, counted as dropped, and
// the write is tried once more; when it still fails, the append fails and nothing changes.
// A stored text that is not a log (damaged, another program's) is replaced by an empty log,
// with one warning: it holds analytics only, never a player's progress.
//
// Only for the web build.
#pragma once

#include <string>

#include "sdk/events/EventStore.h"
#include "sdk/events/WebEventLog.h"

namespace sdk::events {

class WebEventStore final : public EventStore {
public:
    WebEventStore(std::string storageKey, std::size_t maxEvents, std::size_t maxBytes);

    AppendOutcome Append(std::vector<EventRecord>& records) override;
    std::vector<EventRecord> Query(const EventFilter& filter = {}) const override {
        return log_.Query(filter);
    }
    std::optional<std::string> Marker(std::string_view key) const override {
        return log_.Marker(std::string(key));
    }
    bool SetMarker(std::string_view key, std::string_view value) override;
    std::int64_t DroppedCount() const override { return log_.Dropped(); }
    std::string Describe() const override { return "browser event log '" + key_ + "'"; }

private:
    /// Stores `next` (making room once when the browser is full); adopts it when stored.
    AppendOutcome Store(WebEventLog next);

    std::string key_;
    WebEventLog log_;
};

}  // namespace sdk::events
