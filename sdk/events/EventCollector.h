// EventCollector — sends events to a collector address as batched JSON lines over HTTP POST.
//
// What it is for: a studio that runs its own collector can receive the events the local store
// keeps. It is off unless a collector address is configured AND the game has said the player's
// consent allows it (`SetConsent(true)`); otherwise it takes nothing and no event leaves the
// machine. Events handed to it while it is off are not kept for later.
//
// How it sends: queued events go out in batches of at most `batchEvents` (one POST, body in the
// EventJsonLines form, Content-Type "application/x-ndjson"), when a full batch is waiting or the
// oldest queued event has waited `intervalSeconds`, and at once on pause and quit. One POST is
// in flight at a time. A failed POST (no answer, time-out, 5xx, 408, 429) keeps its batch at the
// head of the queue and waits before the next try: `retryFirstSeconds`, doubling after each
// further failure, at most `retryMostSeconds`; a success resets the wait. A batch the collector
// refuses for good (any other 4xx) is dropped and counted, so one bad batch cannot block the
// rest. The queue is bounded (`queueLimit`): the oldest events make room and are counted.
// The first failure of a run is logged once as a warning; nothing else is logged.
//
// Frame phase: Input (the EventLog pumps it). It never blocks a frame: the POST is the
// Platform's asynchronous request, answered in a later frame. It never runs without a Platform
// service (then it stays idle and says so once).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/HttpPostRequest.h"
#include "sdk/events/CollectorSettings.h"
#include "sdk/events/EventRecord.h"

namespace sdk::events {

class EventCollector {
public:
    EventCollector(engine::Runtime& runtime, CollectorSettings settings);
    ~EventCollector();
    EventCollector(const EventCollector&) = delete;
    EventCollector& operator=(const EventCollector&) = delete;

    /// An address is configured.
    bool Configured() const { return !settings_.address.empty(); }
    /// The player's consent allows sending. Withdrawing it drops what is queued and stops a
    /// POST in flight.
    void SetConsent(bool granted);
    bool Consent() const { return consent_; }
    /// Configured and allowed: events are taken.
    bool Active() const { return Configured() && consent_; }

    /// Queues events for sending; ignored unless Active.
    void Enqueue(const std::vector<EventRecord>& records);
    /// Sends what is due; call once per frame.
    void Pump();
    /// Sends the queue's first batch now unless a POST is in flight (pause, quit). Ignores the
    /// interval, not a retry wait that is running.
    void SendSoon();

    std::size_t QueuedCount() const { return queue_.size(); }
    bool InFlight() const { return request_ != nullptr; }
    std::int64_t SentCount() const { return sent_; }
    /// Events dropped: queue overflow, or refused for good by the collector.
    std::int64_t DroppedCount() const { return dropped_; }
    /// Failed POSTs in a row.
    int FailuresInARow() const { return failures_; }
    const CollectorSettings& Settings() const { return settings_; }

private:
    double Now() const;
    void Send();
    void OnAnswer(const engine::HttpPostRequest& request);
    void WarnOnce(const std::string& why);

    engine::Runtime& runtime_;
    CollectorSettings settings_;
    bool consent_ = false;
    struct Queued {
        EventRecord record;
        double queuedAt;
    };
    std::deque<Queued> queue_;
    std::shared_ptr<engine::HttpPostRequest> request_;
    std::size_t batchSize_ = 0;  // events of the queue's head in the POST in flight
    double nextTryAt_ = 0.0;     // unscaled seconds; the retry wait
    bool sendSoon_ = false;
    int failures_ = 0;
    std::int64_t sent_ = 0;
    std::int64_t dropped_ = 0;
    bool warned_ = false;
};

}  // namespace sdk::events
