/*
 * Turns consent updates and events into JSON text and passes them to the service's buffer.
 * `CheckAndFixDependencies` must have answered with an available status first, because `Available`
 * guards both paths. The collection switch affects only `LogEvent`; consent updates are recorded
 * even while it is off.
 */
#include "sdk/revenue/RevenueAnalytics.h"

#include <cmath>

#include "engine/core/Log.h"
#include "sdk/events/JsonObjectText.h"

namespace sdk::revenue {
namespace {

const char* KindName(ConsentKind kind) {
    switch (kind) {
        case ConsentKind::AdStorage:
            return "ad_storage";
        case ConsentKind::AdPersonalization:
            return "ad_personalization";
        case ConsentKind::AdUserData:
            return "ad_user_data";
        case ConsentKind::AnalyticsStorage:
            return "analytics_storage";
    }
    return "unknown";
}

}  // namespace

RevenueAnalytics::RevenueAnalytics(engine::Runtime& runtime, events::EventLog& log,
                                   RevenueSettings settings)
    : SdkService(runtime, log, "revenue", Writing::EachFrame), settings_(settings) {}

void RevenueAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    Later(settings_.dependencyCheckSeconds, [this, done = std::move(done)] {
        // Set before the callback runs, so `done` can already use `DefaultInstance`. The closure
        // keeps `this`, so the service must still exist when it runs.
        available_ = settings_.dependencyStatus == DependencyStatus::Available;
        if (done) {
            done(settings_.dependencyStatus);
        }
    });
}

// Warns on the first early use only; later ones are ignored silently.
bool RevenueAnalytics::Available() {
    if (available_) {
        return true;
    }
    if (!warnedUnavailable_) {
        warnedUnavailable_ = true;
        engine::Log::Warning("[Revenue] used before its dependencies are available; ignored");
    }
    return false;
}

void RevenueAnalytics::SetConsent(
    const std::vector<std::pair<ConsentKind, ConsentStatus>>& consent) {
    if (!Available()) {
        return;
    }
    events::JsonObjectText json("[Revenue]");
    for (const auto& [kind, status] : consent) {
        // If a kind is listed twice, the later status is the one `Consent` returns.
        consent_[kind] = status;
        json.AddText(KindName(kind), status == ConsentStatus::Granted ? "granted" : "denied");
    }
    Buffer(kConsentEvent, json.Text());
}

std::optional<ConsentStatus> RevenueAnalytics::Consent(ConsentKind kind) const {
    auto it = consent_.find(kind);
    return it == consent_.end() ? std::nullopt : std::optional<ConsentStatus>(it->second);
}

void RevenueAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    // Availability is tested first, so early use is warned about even with collection off.
    if (!Available() || !collecting_) {
        return;
    }
    if (name.empty()) {
        engine::Log::Warning("[Revenue] an event without a name is not logged");
        return;
    }
    events::JsonObjectText json("[Revenue]");
    for (const Parameter& p : parameters) {
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            json.AddText(p.name, *text);
        } else {
            // The variant holds only text or a double, so `std::get` cannot fail here.
            json.AddNumber(p.name, std::get<double>(p.value));
        }
    }
    Buffer(name, json.Text());
}

}  // namespace sdk::revenue
