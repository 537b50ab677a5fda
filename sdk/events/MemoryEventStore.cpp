/*
 * Keeps events in a vector and markers in a map, and refuses writes on request. Refusal is decided
 * before the first record is touched, so a refused batch keeps its ids.
 */
#include "sdk/events/MemoryEventStore.h"

namespace sdk::events {

AppendOutcome MemoryEventStore::Append(std::vector<EventRecord>& records) {
    if (failing_) {
        ++refused_;
        return {AppendOutcome::Kind::Failed, "the store refuses writes"};
    }
    // The whole batch must fit: with capacity 5 and 3 stored, 2 more are taken but 3 are refused
    // together.
    if (capacity_ && events_.size() + records.size() > *capacity_) {
        ++refused_;
        return {AppendOutcome::Kind::Full, "the store is full"};
    }
    for (EventRecord& record : records) {
        // Stored events are not removed, so the size plus one is the next free id.
        record.id = static_cast<std::int64_t>(events_.size()) + 1;
        events_.push_back(record);
    }
    return {};
}

std::vector<EventRecord> MemoryEventStore::Query(const EventFilter& filter) const {
    std::vector<EventRecord> found;
    for (const EventRecord& record : events_) {
        if (filter.Matches(record)) {
            found.push_back(record);
        }
    }
    return found;
}

std::optional<std::string> MemoryEventStore::Marker(std::string_view key) const {
    auto it = markers_.find(key);
    return it == markers_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

bool MemoryEventStore::SetMarker(std::string_view key, std::string_view value) {
    if (failing_) {
        return false;
    }
    markers_.insert_or_assign(std::string(key), std::string(value));
    return true;
}

}  // namespace sdk::events
