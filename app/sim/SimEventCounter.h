// SimEventCounter — the headless player's event store: the real one (SQLite beside the save),
// with a count of the events written through it, for the report's events per minute.
#pragma once

#include <cstdint>
#include <memory>

#include "sdk/events/EventStore.h"

namespace sim {

class SimEventCounter final : public sdk::events::EventStore {
public:
    explicit SimEventCounter(std::unique_ptr<sdk::events::EventStore> store)
        : store_(std::move(store)) {}

    /// Events written so far.
    std::int64_t Written() const { return written_; }

    sdk::events::AppendOutcome Append(std::vector<sdk::events::EventRecord>& records) override {
        sdk::events::AppendOutcome outcome = store_->Append(records);
        if (outcome.Written()) {
            written_ += static_cast<std::int64_t>(records.size());
        }
        return outcome;
    }
    std::vector<sdk::events::EventRecord> Query(
        const sdk::events::EventFilter& filter = {}) const override {
        return store_->Query(filter);
    }
    std::optional<std::string> Marker(std::string_view key) const override {
        return store_->Marker(key);
    }
    bool SetMarker(std::string_view key, std::string_view value) override {
        return store_->SetMarker(key, value);
    }
    std::int64_t DroppedCount() const override { return store_->DroppedCount(); }
    std::string Describe() const override { return store_->Describe(); }

private:
    std::unique_ptr<sdk::events::EventStore> store_;
    std::int64_t written_ = 0;
};

}  // namespace sim
