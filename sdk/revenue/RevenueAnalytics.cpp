#include "sdk/revenue/RevenueAnalytics.h"

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "sdk/events/EventJsonLines.h"

namespace sdk::revenue {
namespace {

using events::EventJsonLines;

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
        available_ = settings_.dependencyStatus == DependencyStatus::Available;
        if (done) {
            done(settings_.dependencyStatus);
        }
    });
}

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
    std::string json = "{";
    for (const auto& [kind, status] : consent) {
        consent_[kind] = status;
        if (json.size() > 1) {
            json += ",";
        }
        json += std::string("\"") + KindName(kind) + "\":\"" +
                (status == ConsentStatus::Granted ? "granted" : "denied") + "\"";
    }
    Buffer(kConsentEvent, json + "}");
}

std::optional<ConsentStatus> RevenueAnalytics::Consent(ConsentKind kind) const {
    auto it = consent_.find(kind);
    return it == consent_.end() ? std::nullopt : std::optional<ConsentStatus>(it->second);
}

void RevenueAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    if (!Available() || !collecting_) {
        return;
    }
    if (name.empty()) {
        engine::Log::Warning("[Revenue] an event without a name is not logged");
        return;
    }
    std::string json = "{";
    std::set<std::string> seen;
    for (const Parameter& p : parameters) {
        if (p.name.empty() || !seen.insert(p.name).second) {
            engine::Log::Warning("[Revenue] parameter \"" + p.name +
                                 "\" left out: names must be present and unique");
            continue;
        }
        if (json.size() > 1) {
            json += ",";
        }
        json += EventJsonLines::Quote(p.name) + ":";
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            json += EventJsonLines::Quote(*text);
        } else {
            json += EventJsonLines::Number(std::get<double>(p.value));
        }
    }
    Buffer(name, json + "}");
}

}  // namespace sdk::revenue
