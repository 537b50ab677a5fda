/*
 * Sends game events to the event-analytics service as a name plus JSON text. The ad and rate-us
 * methods build a parameter object and pass it to SendCustomEvent, which looks up the service,
 * reports the event and can then flush or log it. The A/B-test group takes another path and goes
 * straight to the service as part of a user profile. Activate works from the runtime alone, so no
 * component has to exist when it runs.
 */
#include "game/analytics/EventAnalyticsComp.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/analytics/EventAnalytics.h"

namespace TarnwickAnalytics {
namespace {

const char* AdTypeName(Tarnwick::EAdType type) {
    switch (type) {
        case Tarnwick::EAdType::REWARDED:
            return "rewarded";
        case Tarnwick::EAdType::BANNER:
            return "banner";
        case Tarnwick::EAdType::INTER:
            return "interstitial";
    }
    // A value not listed above is reported as an interstitial too.
    return "interstitial";
}

// Strings come back bare, because dump would add quotes and escapes; other values become compact
// JSON, so 3 reads as 3 and true as true.
std::string ValueText(const EventParameters& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool EventAnalyticsComp::Activate(engine::Runtime& runtime) {
    auto* service = runtime.GetService<sdk::analytics::EventAnalytics>();
    const Tarnwick::TarnwickCustomSettings* settings =
        Tarnwick::TarnwickCustomSettings::For(runtime);
    // Both are needed: the service to activate and the settings for its key. When both are absent,
    // the log names only the service.
    if (service == nullptr || settings == nullptr) {
        engine::Log::Error("[Tarnwick] The event-analytics service cannot be activated: " +
                           std::string(service == nullptr ? "no service" : "no settings"));
        return false;
    }
    sdk::analytics::AnalyticsConfig config;
    config.apiKey = settings->eventAnalyticsKey;
    config.crashReporting = true;
    config.sessionTimeoutSeconds = 300;
    config.locationTracking = false;
    config.logs = false;
    config.firstActivationAsUpdate = false;
    config.dataSending = true;
    service->Activate(config);
    return true;
}

// Shared by the three video events, so a member added or renamed here changes each of them.
EventParameters EventAnalyticsComp::GetAdAttributes(const Tarnwick::AdInfo& a_adInfo) {
    EventParameters attributes;
    attributes["ad_type"] = AdTypeName(a_adInfo.AdType);
    attributes["placement"] = a_adInfo.Placement;
    attributes["connection"] = a_adInfo.HasInternet;
    attributes["result"] = a_adInfo.Availability;
    return attributes;
}

void EventAnalyticsComp::VideoAdAvailable(const Tarnwick::AdInfo& a_adInfo) {
    SendCustomEvent("video_ads_available", GetAdAttributes(a_adInfo), false);
}

void EventAnalyticsComp::VideoAdStarted(const Tarnwick::AdInfo& a_adInfo) {
    SendCustomEvent("video_ads_started", GetAdAttributes(a_adInfo), false);
}

void EventAnalyticsComp::VideoAdWatched(const Tarnwick::AdInfo& a_adInfo) {
    SendCustomEvent("video_ads_watch", GetAdAttributes(a_adInfo), false);
}

void EventAnalyticsComp::VideoAdError(const adnet::AdInfo* a_info, const adnet::AdError* a_error,
                                      Tarnwick::EAdType /*a_adType*/,
                                      const std::string& a_placement) {
    std::string network = "unknown";
    // The network name is used only when an error came with it; ad info alone, or an empty name,
    // still reports "unknown".
    if (a_info != nullptr && a_error != nullptr && !a_info->networkName.empty()) {
        network = a_info->networkName;
    }
    std::string message = "NULL";
    std::string code = "NULL";
    // An error with an empty message still sends its numeric code, as text. The members are
    // present in either case, so the event keeps the same shape.
    if (a_error != nullptr) {
        message = a_error->message.empty() ? "NULL" : a_error->message;
        code = std::to_string(static_cast<int>(a_error->code));
    }
    EventParameters parameters;
    parameters["network"] = network;
    parameters["error_message"] = message;
    parameters["error_code"] = code;
    parameters["placement"] = a_placement;
    SendCustomEvent("ad_display_error", parameters, false);
}

void EventAnalyticsComp::RateUs(int a_rateResult) {
    EventParameters parameters;
    parameters["rate_result"] = a_rateResult;
    SendCustomEvent("rate_us", parameters, false);
}

// Puts the group on the user profile instead of sending an event, and flushes at once. Without a
// service it returns silently and leaves m_warnedNoService alone, so the first dropped event is
// still logged.
void EventAnalyticsComp::ABTestInitAttributes(const std::string& a_value) {
    auto* service = GetRuntime().GetService<sdk::analytics::EventAnalytics>();
    if (service == nullptr) {
        return;
    }
    sdk::analytics::UserProfile profile;
    profile.customStrings.emplace_back("ab_test_group", a_value);
    service->ReportUserProfile(profile);
    service->SendBufferedEvents();
}

void EventAnalyticsComp::SendCustomEvent(const std::string& a_eventName,
                                         const EventParameters& a_parameters,
                                         bool a_sendEventsBuffer) {
    auto* service = GetRuntime().GetService<sdk::analytics::EventAnalytics>();
    if (service == nullptr) {
        // The flag belongs to the component, so a missing service costs one error line per
        // component, not one per event.
        if (!m_warnedNoService) {
            m_warnedNoService = true;
            engine::Log::Error(
                "[Tarnwick] No event-analytics service: analytics events are dropped");
        }
        return;
    }
    // The conditional yields a temporary in both cases, and the reference extends its life; a
    // non-null a_parameters is therefore copied. Without the substitution a null value would be
    // sent as the text null instead of {}.
    const EventParameters& parameters =
        a_parameters.is_null() ? EventParameters::object() : a_parameters;
    // The replace handler writes U+FFFD for invalid UTF-8, where the default handler would throw
    // out of this call. The indent of -1 keeps the text on one line.
    service->ReportEvent(a_eventName,
                         parameters.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (a_sendEventsBuffer) {
        service->SendBufferedEvents();
    }
    if (m_debugLogsOnDevice) {
        LogOnDevice(a_eventName, parameters);
    }
}

// Receives the object after the null substitution, so an event without parameters logs its name
// and an empty list.
void EventAnalyticsComp::LogOnDevice(const std::string& name,
                                     const EventParameters& parameters) const {
    std::string text;
    for (const auto& [key, value] : parameters.items()) {
        text += "\n" + key + ": " + ValueText(value);
    }
    engine::Log::Info("Event: " + name + " and params: " + text);
}

}  // namespace TarnwickAnalytics
