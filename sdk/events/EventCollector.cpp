/*
 * Queues events in memory and posts them in batches from the head of the queue, one request at a
 * time. Enqueue adds at the back, Pump decides whether a batch is due, Send posts copies of the
 * first batchSize_ entries, and OnAnswer removes those entries or leaves them for a later try.
 * While request_ is set the entries must keep their place, since OnAnswer erases by count.
 */
#include "sdk/events/EventCollector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "sdk/events/EventJsonLines.h"

namespace sdk::events {
namespace {

// An answer that says the same batch may succeed later.
bool WorthRetrying(const engine::HttpResponse& response) {
    if (response.result == engine::HttpResult::ConnectionError) {
        return true;
    }
    const int status = response.statusCode;
    return status >= 500 || status == 408 || status == 429;
}

}  // namespace

EventCollector::EventCollector(engine::Runtime& runtime, CollectorSettings settings)
    : runtime_(runtime), settings_(std::move(settings)) {}

EventCollector::~EventCollector() {
    // The answer callback captures this, so a POST still running is stopped before the object goes
    // away.
    if (request_) {
        request_->Abort();
    }
}

double EventCollector::Now() const {
    return runtime_.Clock().UnscaledTimeAsDouble();
}

void EventCollector::WarnOnce(const std::string& why) {
    if (!warned_) {
        warned_ = true;
        engine::Log::Warning("events: the collector " + settings_.address + " " + why +
                             "; events stay in the local store and sending is retried");
    }
}

void EventCollector::SetConsent(bool granted) {
    consent_ = granted;
    if (granted) {
        return;
    }
    queue_.clear();
    if (request_) {
        request_->Abort();
        request_.reset();
    }
}

void EventCollector::Enqueue(const std::vector<EventRecord>& records) {
    if (!Active()) {
        return;
    }
    const double now = Now();
    for (const EventRecord& record : records) {
        queue_.push_back({record, now});
    }
    // Overflow drops the oldest events, but never those of the POST in flight.
    const std::size_t limit =
        std::max(static_cast<std::size_t>(settings_.queueLimit), request_ ? batchSize_ : 0);
    // With queueLimit 2000, 50 events in flight and 2003 queued, the entries at 50, 51 and 52 go
    // and the batch in front of them stays.
    while (queue_.size() > limit) {
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(request_ ? batchSize_ : 0));
        ++dropped_;
    }
}

void EventCollector::SendSoon() {
    // The flag outlasts this call: if Pump returns early because of a POST in flight, a retry wait
    // or an empty queue, the first later Pump that gets past those checks sends without waiting
    // for the interval.
    sendSoon_ = true;
    Pump();
}

void EventCollector::Pump() {
    if (!Active() || request_ || queue_.empty()) {
        return;
    }
    const double now = Now();
    if (now < nextTryAt_) {
        return;
    }
    const bool fullBatch = queue_.size() >= static_cast<std::size_t>(settings_.batchEvents);
    const bool waitedEnough = now - queue_.front().queuedAt >= settings_.intervalSeconds;
    if (fullBatch || waitedEnough || sendSoon_) {
        sendSoon_ = false;
        Send();
    }
}

void EventCollector::Send() {
    engine::Platform* platform = engine::Platform::Of(runtime_);
    if (platform == nullptr) {
        WarnOnce("cannot be reached (no network service)");
        return;
    }
    batchSize_ = std::min(queue_.size(), static_cast<std::size_t>(settings_.batchEvents));
    std::vector<EventRecord> batch;
    batch.reserve(batchSize_);
    for (std::size_t i = 0; i < batchSize_; ++i) {
        batch.push_back(queue_[i].record);
    }
    request_ = platform->SendPostRequest(
        settings_.address, EventJsonLines::Render(batch), "application/x-ndjson",
        static_cast<float>(settings_.timeoutSeconds),
        [this](const engine::HttpPostRequest& request) { OnAnswer(request); });
}

void EventCollector::OnAnswer(const engine::HttpPostRequest& request) {
    // The response is copied first because resetting request_ may release the object that request
    // refers to.
    const engine::HttpResponse response = request.Response();
    request_.reset();
    const auto batchEnd = queue_.begin() + static_cast<std::ptrdiff_t>(batchSize_);
    if (response.result == engine::HttpResult::Success) {
        queue_.erase(queue_.begin(), batchEnd);
        sent_ += static_cast<std::int64_t>(batchSize_);
        failures_ = 0;
        nextTryAt_ = 0.0;
        return;
    }
    if (!WorthRetrying(response)) {
        // nextTryAt_ stays as it is: its wait was over before this POST went out, so the next
        // batch is not held back.
        queue_.erase(queue_.begin(), batchEnd);
        dropped_ += static_cast<std::int64_t>(batchSize_);
        WarnOnce("refused a batch (" + response.error + ")");
        return;
    }
    ++failures_;
    // With the defaults the waits run 2, 4, 8 seconds and so on; the eighth failure in a row gives
    // 256, and the ninth would give 512 but is capped at 300.
    const double wait = std::min(settings_.retryFirstSeconds * std::pow(2.0, failures_ - 1),
                                 settings_.retryMostSeconds);
    nextTryAt_ = Now() + wait;
    WarnOnce("is not answering (" + response.error + ")");
}

}  // namespace sdk::events
