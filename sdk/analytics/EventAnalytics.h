// EventAnalytics — our event-analytics SDK: the game's events with JSON parameters, buffered
// and sent to the local event store (source "analytics").
//
// What it is for: the game activates it once with a configuration (`Activate`), then reports
// events (a name and the JSON text of an object of parameters), asks for the buffer to be sent
// now after events that matter (`SendBufferedEvents`), reports a user profile attribute and an
// external attribution. Every call returns at once.
//
// Buffering, as a real SDK does: events wait in memory and reach the store when the game asks
// (`SendBufferedEvents`), when the buffer holds `maxBufferedEvents`, when the oldest has waited
// `autoSendSeconds`, and on pause and quit. The store row of the event reported last before a
// `SendBufferedEvents` says "flushed": that is the event the game wanted sent at once.
//
// Activation takes `activationSeconds` and reports on the frame loop (Input phase of a later
// frame), through the callback given to `Activate`. Events reported before that wait in the
// buffer; if activation fails (a missing or malformed key) they are dropped and so is every
// later event, with one warning. A report the SDK cannot take (no name, a name longer than 256
// bytes, parameters that are not one JSON object) is refused with a warning and `false`.
//
// Frame phase: Input (activation answer) and Update-free; writes happen inside the calls named
// above or when the log raises BuffersDue. Never: throws, calls back inside a call, or changes a
// parameter text (it is stored exactly as sent).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "sdk/analytics/AnalyticsConfig.h"
#include "sdk/analytics/AnalyticsSettings.h"
#include "sdk/analytics/UserProfile.h"
#include "sdk/events/SdkService.h"

namespace sdk::analytics {

class EventAnalytics final : public events::SdkService {
public:
    enum class State { Inactive, Activating, Active, Failed };
    /// The event names the SDK itself writes.
    static constexpr const char* kUserProfileEvent = "user_profile";
    static constexpr const char* kExternalAttributionEvent = "external_attribution";

    EventAnalytics(engine::Runtime& runtime, events::EventLog& log, AnalyticsSettings settings);

    /// Starts activation; `done(true)` or `done(false)` follows in a later frame. A second call
    /// is ignored with a warning (the first configuration holds).
    void Activate(AnalyticsConfig config, std::function<void(bool activated)> done = {});
    State GetState() const { return state_; }
    const AnalyticsConfig& Config() const { return config_; }

    /// Buffers an event; false (with a warning) when it is refused.
    bool ReportEvent(std::string_view name, std::string_view jsonParameters);
    /// Sends the buffer to the store now (once activated; before that, at activation).
    void SendBufferedEvents();
    /// Buffers the profile's attributes as one "user_profile" event.
    void ReportUserProfile(const UserProfile& profile);
    /// Buffers an "external_attribution" event: {"source": source, "data": the raw text as sent,
    /// or as a JSON string when it is not a JSON object}.
    void ReportExternalAttribution(std::string_view source, std::string_view rawJson);

    void OnPhase(engine::FramePhase phase) override;

protected:
    bool ReadyToWrite() const override { return state_ == State::Active; }
    bool Collects() const override { return config_.dataSending; }

private:
    static bool ValidKey(const std::string& key);
    bool Accepting();
    void Take(std::string_view name, std::string parameters);
    void Finish(bool activated, const std::function<void(bool)>& done);

    AnalyticsSettings settings_;
    AnalyticsConfig config_;
    State state_ = State::Inactive;
    bool lastCallWasReport_ = false;
    bool sendRequested_ = false;
    bool warnedRefusing_ = false;
};

}  // namespace sdk::analytics
