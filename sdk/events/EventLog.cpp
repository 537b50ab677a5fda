/*
 * Writes event batches to the store, passes new events on to the collector, and numbers each run
 * through a marker kept in the store. When the store refuses a write, the events wait in
 * unwritten_ and are offered again, ahead of newer ones, on the next Write. Storage failures share
 * one warning, so a store that keeps failing does not flood the log. The frame, pause and quit
 * callbacks drive the collector's sending.
 */
#include "sdk/events/EventLog.h"

#include <charconv>

#include "engine/core/Log.h"
#include "sdk/events/EventTime.h"

namespace sdk::events {
namespace {

constexpr const char* kRunMarker = "run";

// A missing marker, text that does not start with a number, a number too large for 64 bits and a
// negative one all read as 0, which makes the next run number 1.
std::int64_t ReadCount(const std::optional<std::string>& text) {
    std::int64_t value = 0;
    if (!text ||
        std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc()) {
        return 0;
    }
    return value < 0 ? 0 : value;
}

}  // namespace

// The collector is built from the settings_ member because the parameter has been moved from by
// then, so settings_ has to be declared before collector_.
EventLog::EventLog(engine::Runtime& runtime, std::unique_ptr<EventStore> store,
                   EventsSettings settings)
    : runtime_(runtime),
      store_(std::move(store)),
      settings_(std::move(settings)),
      collector_(runtime, settings_.collector) {
    const std::int64_t next = ReadCount(store_->Marker(kRunMarker)) + 1;
    if (store_->SetMarker(kRunMarker, std::to_string(next))) {
        run_ = next;
    } else {
        WarnOnce(store_->Describe() + " cannot keep the run number");
    }
}

std::int64_t EventLog::NowMs() const {
    return EventTime::FromTicks(runtime_.GetCalendar().UtcNowTicks());
}

EventRecord EventLog::Make(std::string_view source, std::string_view name, std::string parameters,
                           bool flushed) const {
    EventRecord record;
    record.timeMs = NowMs();
    record.source = std::string(source);
    record.name = std::string(name);
    record.parameters = std::move(parameters);
    record.run = run_;
    record.flushed = flushed;
    return record;
}

void EventLog::WarnOnce(const std::string& what) {
    if (!warned_) {
        warned_ = true;
        engine::Log::Warning("events: " + what + "; the game goes on without it");
    }
}

bool EventLog::SetMarker(std::string_view key, std::string_view value) {
    if (store_->SetMarker(key, value)) {
        return true;
    }
    WarnOnce(store_->Describe() + " cannot keep the marker \"" + std::string(key) + "\"");
    return false;
}

void EventLog::Write(std::vector<EventRecord> batch, bool collect) {
    // An empty batch still goes on when older events are waiting, which gives them another try.
    if (batch.empty() && unwritten_.empty()) {
        return;
    }
    const auto fresh = static_cast<std::ptrdiff_t>(batch.size());
    unwritten_.insert(unwritten_.end(), std::make_move_iterator(batch.begin()),
                      std::make_move_iterator(batch.end()));
    const AppendOutcome outcome = store_->Append(unwritten_);
    // With 3 events left from before and 2 new ones, only the last 2 are queued, as the others had
    // their turn when they arrived. This has to come before unwritten_ is cleared.
    if (collect && fresh > 0) {
        // The new events, with their store ids when they were written.
        collector_.Enqueue(std::vector<EventRecord>(unwritten_.end() - fresh, unwritten_.end()));
    }
    if (outcome.Written()) {
        unwritten_.clear();
        return;
    }
    WarnOnce(store_->Describe() + " does not take events (" + outcome.reason + ")");
    const auto limit = static_cast<std::size_t>(settings_.unwrittenLimit);
    // The oldest events go first: with a limit of 5 and 8 waiting, the first 3 are erased and
    // lost_ grows by 3.
    if (unwritten_.size() > limit) {
        const auto excess = static_cast<std::ptrdiff_t>(unwritten_.size() - limit);
        unwritten_.erase(unwritten_.begin(), unwritten_.begin() + excess);
        lost_ += excess;
    }
}

void EventLog::OnPhase(engine::FramePhase phase) {
    if (phase == engine::FramePhase::Input) {
        collector_.Pump();
    }
}

void EventLog::OnApplicationPause(bool paused) {
    if (paused) {
        buffersDue_.Raise();
        collector_.SendSoon();
    }
}

void EventLog::OnApplicationQuit() {
    buffersDue_.Raise();
    collector_.SendSoon();
}

}  // namespace sdk::events
