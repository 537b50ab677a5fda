// EventLog — the one place every SDK stand-in's events go: the local event store, and the
// optional collector.
//
// What it is for: the analytics, attribution, revenue and social services make a record for each
// event they report (`Make`: the calendar time, the run number, the source) and hand batches to
// `Write`, when their own buffering says so (a flush, a pause, quit). The log writes each batch
// to the store at once, in one all-or-nothing append, and passes it to the collector when one is
// active. Each run of the application gets the next run number, kept in the store.
//
// Failures never reach the game: when the store refuses a batch (full, unwritable, failing) the
// log says so once per run (a warning, naming the store and the reason) and keeps the refused
// events in memory, up to `unwrittenLimit` (past that the oldest are lost and counted); every
// later write tries them again first, so a store that recovers gets them in order.
//
// Frame phase: Input (it pumps the collector). On pause and quit it first raises
// `BuffersDue`, so each SDK writes what it still buffers, then asks the collector to send. It never
// blocks on the network, never logs an event's parameters, and sends nothing anywhere unless the
// collector is configured and consent is given.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "sdk/events/EventCollector.h"
#include "sdk/events/EventStore.h"
#include "sdk/events/EventsSettings.h"

namespace sdk::events {

class EventLog final : public engine::FrameSystem {
public:
    /// Takes the store; reads and advances the run number kept in it.
    EventLog(engine::Runtime& runtime, std::unique_ptr<EventStore> store,
             EventsSettings settings = {});

    /// The number of this run of the application, from 1 (0 when the store cannot keep one).
    std::int64_t Run() const { return run_; }
    /// Now on the runtime's calendar, ms since the Unix epoch (UTC).
    std::int64_t NowMs() const;
    /// A record reported now by `source`; `parameters` must be a JSON object's text.
    EventRecord Make(std::string_view source, std::string_view name, std::string parameters,
                     bool flushed = false) const;

    /// Writes the batch (after any events still waiting from earlier refusals); `collect`
    /// false keeps it from the collector (an SDK whose data sending is off).
    void Write(std::vector<EventRecord> batch, bool collect = true);

    /// The store's markers, for the SDKs' memory of the device (a first launch).
    std::optional<std::string> Marker(std::string_view key) const { return store_->Marker(key); }
    bool SetMarker(std::string_view key, std::string_view value);

    /// Raised on pause and quit before anything is sent: an SDK that buffers events subscribes
    /// and writes them. Keep the subscription: it ends with the subscriber, whichever of the
    /// two services goes first.
    engine::Event<>& BuffersDue() { return buffersDue_; }
    /// Asks every SDK to write what it still buffers now (before an export of the store).
    void WriteBuffered() { buffersDue_.Raise(); }

    /// The game passes on the player's consent for sending events to the collector.
    void SetCollectionConsent(bool granted) { collector_.SetConsent(granted); }

    EventStore& Store() { return *store_; }
    const EventStore& Store() const { return *store_; }
    EventCollector& Collector() { return collector_; }
    /// Events refused by the store and kept for the next try.
    std::size_t UnwrittenCount() const { return unwritten_.size(); }
    /// Events lost because the store kept refusing them past the limit.
    std::int64_t LostCount() const { return lost_; }

    void OnPhase(engine::FramePhase phase) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void WarnOnce(const std::string& what);

    engine::Runtime& runtime_;
    std::unique_ptr<EventStore> store_;
    EventsSettings settings_;
    EventCollector collector_;
    engine::Event<> buffersDue_;
    std::int64_t run_ = 0;
    std::vector<EventRecord> unwritten_;
    std::int64_t lost_ = 0;
    bool warned_ = false;
};

}  // namespace sdk::events
