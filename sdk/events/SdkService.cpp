/*
 * Collects events in a buffer and passes them to the log in batches, at the end of a frame or when
 * the log asks for them. The Input phase also drives the delayed answers, so what Later queues
 * runs only from there.
 */
#include "sdk/events/SdkService.h"

#include "engine/core/Log.h"

namespace sdk::events {

SdkService::SdkService(engine::Runtime& runtime, EventLog& log, std::string source, Writing writing)
    : runtime_(runtime), log_(log), source_(std::move(source)), writing_(writing) {
    buffersDue_ = log_.BuffersDue().Subscribe([this] {
        if (ReadyToWrite()) {
            WriteBuffered(Collects());
        }
    });
}

void SdkService::OnPhase(engine::FramePhase phase) {
    if (phase == engine::FramePhase::Input) {
        calls_.RunDue(Now());
    } else if (phase == engine::FramePhase::EndOfFrame && writing_ == Writing::EachFrame &&
               !buffer_.empty() && ReadyToWrite()) {
        WriteBuffered(Collects());
    }
}

void SdkService::Later(double seconds, std::function<void()> call) {
    calls_.After(Now(), seconds, std::move(call));
}

void SdkService::Buffer(std::string_view name, std::string parameters) {
    // Only the first event of a batch sets the time from which OldestBufferedAge counts.
    if (buffer_.empty()) {
        oldestAt_ = Now();
    }
    if (buffer_.size() >= kBufferLimit) {
        buffer_.erase(buffer_.begin());
        if (!warnedFull_) {
            warnedFull_ = true;
            engine::Log::Warning("[" + source_ + "] " + std::to_string(kBufferLimit) +
                                 " events wait for the SDK to start; the oldest are dropped");
        }
    }
    // The record is made here, so its time is that of the report and not of the later write.
    buffer_.push_back(log_.Make(source_, name, std::move(parameters)));
}

void SdkService::MarkLastFlushed() {
    if (!buffer_.empty()) {
        buffer_.back().flushed = true;
    }
}

void SdkService::WriteBuffered(bool collect) {
    if (!buffer_.empty()) {
        log_.Write(std::move(buffer_), collect);
        // Leaves the moved-from buffer definitely empty, so the next event sets oldestAt_ again.
        buffer_.clear();
    }
}

double SdkService::OldestBufferedAge() const {
    return buffer_.empty() ? 0.0 : Now() - oldestAt_;
}

}  // namespace sdk::events
