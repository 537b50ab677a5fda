// SdkService — what the SDK stand-ins share: answers owed to the game later, on the frame loop,
// and a buffer of events on its way to the EventLog.
//
// Frame phase: Input, where due answers run (PendingCalls on the unscaled clock, so they never
// run inside the call that asked); EndOfFrame, where a service that writes as it goes hands its
// buffer to the log (one append per frame with events). A service that buffers until asked (the
// event-analytics SDK) writes only when it says so. Either way the buffer is written when the
// log raises BuffersDue (pause, quit).
// The buffer holds at most kBufferLimit events (a service that never starts would otherwise
// grow it for ever); past that the oldest are dropped, with one warning.
// Never: calls the game from inside one of its own operations, or throws.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "sdk/events/EventLog.h"
#include "sdk/events/PendingCalls.h"

namespace sdk::events {

class SdkService : public engine::FrameSystem {
public:
    SdkService(const SdkService&) = delete;
    SdkService& operator=(const SdkService&) = delete;

    static constexpr std::size_t kBufferLimit = 10000;

    /// Events reported and not yet handed to the log.
    std::size_t BufferedCount() const { return buffer_.size(); }
    void OnPhase(engine::FramePhase phase) override;

protected:
    enum class Writing { EachFrame, WhenAsked };
    SdkService(engine::Runtime& runtime, EventLog& log, std::string source, Writing writing);

    /// Seconds on the unscaled clock.
    double Now() const { return runtime_.Clock().UnscaledTimeAsDouble(); }
    /// Runs `call` on the frame loop `seconds` from now (never inside this call).
    void Later(double seconds, std::function<void()> call);
    /// Adds an event to the buffer; `parameters` is the JSON object's text.
    void Buffer(std::string_view name, std::string parameters);
    /// The last buffered event asked for the flush that follows it.
    void MarkLastFlushed();
    /// Hands the buffer to the log; `collect` false keeps it from the collector.
    void WriteBuffered(bool collect = true);
    /// Drops the buffer (a service that cannot start sends nothing).
    void DiscardBuffered() { buffer_.clear(); }
    /// Seconds since the oldest buffered event was reported; 0 when the buffer is empty.
    double OldestBufferedAge() const;
    /// Whether the buffer may be written now (a service still starting keeps it).
    virtual bool ReadyToWrite() const { return true; }
    /// Whether written events also go to the collector.
    virtual bool Collects() const { return true; }

    engine::Runtime& GetRuntime() const { return runtime_; }
    EventLog& GetLog() const { return log_; }

private:
    engine::Runtime& runtime_;
    EventLog& log_;
    std::string source_;
    Writing writing_;
    PendingCalls calls_;
    std::vector<EventRecord> buffer_;
    double oldestAt_ = 0.0;
    bool warnedFull_ = false;
    engine::Subscription buffersDue_;
};

}  // namespace sdk::events
