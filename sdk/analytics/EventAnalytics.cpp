/*
 * Takes events into the buffer of SdkService and decides when they go to the store. The state
 * gates this: until activation ends, reports are accepted but only held, Active lets them be
 * written, and Failed turns them away. The three report methods pass Accepting and then meet in
 * Take, which buffers the event and checks the count limit. OnPhase checks the age, and
 * SendBufferedEvents writes on request.
 */
#include "sdk/analytics/EventAnalytics.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "sdk/events/EventJsonLines.h"
#include "sdk/events/JsonObjectText.h"

namespace sdk::analytics {
namespace {

constexpr std::size_t kLongestName = 256;

// Raw line breaks in valid JSON can only stand between tokens, because strings must escape them,
// so swapping them for spaces keeps the object's meaning.
std::string OneLine(std::string_view json) {
    std::string text(json);
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

}  // namespace

EventAnalytics::EventAnalytics(engine::Runtime& runtime, events::EventLog& log,
                               AnalyticsSettings settings)
    : SdkService(runtime, log, "analytics", Writing::WhenAsked), settings_(std::move(settings)) {}

bool EventAnalytics::ValidKey(const std::string& key) {
    return key.size() >= 8 && key.size() <= 64 && std::all_of(key.begin(), key.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
           });
}

void EventAnalytics::Activate(AnalyticsConfig config, std::function<void(bool)> done) {
    if (state_ != State::Inactive) {
        engine::Log::Warning("[Analytics] Activate called again; the first configuration holds");
        return;
    }
    config_ = std::move(config);
    state_ = State::Activating;
    const bool valid = ValidKey(config_.apiKey);
    // The verdict on the key is fixed here but told only after the delay, so a bad key also
    // answers through Finish and not inside Activate.
    Later(settings_.activationSeconds,
          [this, valid, done = std::move(done)] { Finish(valid, done); });
}

void EventAnalytics::Finish(bool activated, const std::function<void(bool)>& done) {
    state_ = activated ? State::Active : State::Failed;
    if (activated) {
        // A send asked for during activation is carried out now; without one the buffer waits for
        // the count, the age or a later request.
        if (sendRequested_) {
            sendRequested_ = false;
            WriteBuffered(Collects());
        }
    } else {
        engine::Log::Warning(
            "[Analytics] not activated: the API key is missing or malformed; events are dropped");
        warnedRefusing_ = true;
        DiscardBuffered();
    }
    if (done) {
        done(activated);
    }
}

bool EventAnalytics::Accepting() {
    if (state_ != State::Failed) {
        return true;
    }
    if (!warnedRefusing_) {
        warnedRefusing_ = true;
        engine::Log::Warning("[Analytics] not activated; events are dropped");
    }
    return false;
}

void EventAnalytics::Take(std::string_view name, std::string parameters) {
    Buffer(name, std::move(parameters));
    lastCallWasReport_ = true;
    if (config_.logs) {
        engine::Log::Info("[Analytics] event " + std::string(name));
    }
    // Checked after buffering, so with a limit of 200 the event that brings the count to 200 goes
    // out in the same write. While activation is pending the buffer may grow past the limit.
    if (state_ == State::Active &&
        BufferedCount() >= static_cast<std::size_t>(settings_.maxBufferedEvents)) {
        WriteBuffered(Collects());
    }
}

bool EventAnalytics::ReportEvent(std::string_view name, std::string_view jsonParameters) {
    if (!Accepting()) {
        return false;
    }
    std::string parameters(jsonParameters);
    if (name.empty() || name.size() > kLongestName) {
        engine::Log::Warning("[Analytics] event refused: its name must have 1 to 256 bytes");
        return false;
    }
    if (!events::EventJsonLines::IsJsonObject(parameters)) {
        engine::Log::Warning("[Analytics] event \"" + std::string(name) +
                             "\" refused: its parameters are not one JSON object");
        return false;
    }
    Take(name, std::move(parameters));
    return true;
}

void EventAnalytics::SendBufferedEvents() {
    // The mark must be set before WriteBuffered so that the stored row carries it. Clearing the
    // flag keeps a second send in a row from marking again.
    if (lastCallWasReport_) {
        MarkLastFlushed();
    }
    lastCallWasReport_ = false;
    if (state_ == State::Active) {
        WriteBuffered(Collects());
    } else if (state_ != State::Failed) {
        sendRequested_ = true;
    }
}

void EventAnalytics::ReportUserProfile(const UserProfile& profile) {
    if (!Accepting()) {
        return;
    }
    events::JsonObjectText parameters("[Analytics]");
    for (const auto& [key, value] : profile.customStrings) {
        parameters.AddText(key, value);
    }
    Take(kUserProfileEvent, parameters.Text());
}

void EventAnalytics::ReportExternalAttribution(std::string_view source, std::string_view rawJson) {
    if (!Accepting()) {
        return;
    }
    const std::string raw(rawJson);
    // Text that is not an object, such as abc, becomes the JSON string "abc", so the event's
    // parameters stay one valid object.
    const std::string data = events::EventJsonLines::IsJsonObject(raw)
                                 ? OneLine(raw)
                                 : events::EventJsonLines::Quote(raw);
    Take(kExternalAttributionEvent,
         "{\"source\":" + events::EventJsonLines::Quote(std::string(source)) + ",\"data\":" + data +
             "}");
}

void EventAnalytics::OnPhase(engine::FramePhase phase) {
    SdkService::OnPhase(phase);
    // Zero must be tested apart, since any age would reach a threshold of 0 and send in every
    // Input phase.
    if (phase == engine::FramePhase::Input && state_ == State::Active &&
        settings_.autoSendSeconds > 0.0 && OldestBufferedAge() >= settings_.autoSendSeconds) {
        WriteBuffered(Collects());
    }
}

}  // namespace sdk::analytics
