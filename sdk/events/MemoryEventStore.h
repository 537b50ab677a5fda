// MemoryEventStore — an event store in memory, for tests and headless tools.
//
// It behaves like a durable store for the life of the object, and can be told to fail the way a
// real store fails: full (no room for another event past a capacity) or failing (every write
// refused), so tests show that the game never notices.
#pragma once

#include <map>
#include <optional>

#include "sdk/events/EventStore.h"

namespace sdk::events {

class MemoryEventStore final : public EventStore {
public:
    /// Past `capacity` stored events every append is Full; nullopt: no limit.
    void SetCapacity(std::optional<std::size_t> capacity) { capacity_ = capacity; }
    /// While failing, every append and marker write is refused.
    void SetFailing(bool failing) { failing_ = failing; }
    /// Number of appends refused so far.
    int RefusedAppends() const { return refused_; }

    AppendOutcome Append(std::vector<EventRecord>& records) override;
    std::vector<EventRecord> Query(const EventFilter& filter = {}) const override;
    std::optional<std::string> Marker(std::string_view key) const override;
    bool SetMarker(std::string_view key, std::string_view value) override;
    std::string Describe() const override { return "event store in memory"; }

private:
    std::vector<EventRecord> events_;
    std::map<std::string, std::string, std::less<>> markers_;
    std::optional<std::size_t> capacity_;
    bool failing_ = false;
    int refused_ = 0;
};

}  // namespace sdk::events
