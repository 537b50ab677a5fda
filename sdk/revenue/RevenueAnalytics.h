// RevenueAnalytics — our revenue-analytics SDK: events with named text and number parameters,
// a collection switch and the consent kinds, reported to the local event store (source
// "revenue").
//
// What it is for: the game first asks it to check and fix its dependencies (the answer arrives
// `dependencyCheckSeconds` later on the frame loop, with the status from the settings). Only
// after an "available" answer is there a default instance to use: enable collection, set
// consent, log events. Events are written to the store at the end of each frame.
//
// Consent: `SetConsent` takes kinds (ad storage, ad personalization, ad user data, analytics
// storage) each granted or denied, in the order given; the SDK keeps the latest status of each
// and writes the update as a "consent_update" event ({"ad_storage":"denied", …}) so a person can
// see what was set and when. Collection off: events are not kept (dropped silently, as the
// switch asks).
//
// Frame phase: Input (the dependency answer), EndOfFrame (writes). Never: answers inside the
// call, takes events before the dependencies are available (warning once), or throws.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "sdk/events/SdkService.h"
#include "sdk/revenue/DependencyStatus.h"
#include "sdk/revenue/RevenueSettings.h"

namespace sdk::revenue {

enum class ConsentKind { AdStorage, AdPersonalization, AdUserData, AnalyticsStorage };
enum class ConsentStatus { Granted, Denied };

/// A named event parameter: text or a number.
struct Parameter {
    std::string name;
    std::variant<std::string, double> value;
};

class RevenueAnalytics final : public events::SdkService {
public:
    static constexpr const char* kConsentEvent = "consent_update";

    RevenueAnalytics(engine::Runtime& runtime, events::EventLog& log, RevenueSettings settings);

    /// Checks (and would fix) the dependencies; `done(status)` follows in a later frame.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
    /// The SDK's instance once the dependencies are available; nullptr before.
    RevenueAnalytics* DefaultInstance() { return available_ ? this : nullptr; }

    void SetAnalyticsCollectionEnabled(bool enabled) { collecting_ = enabled; }
    bool AnalyticsCollectionEnabled() const { return collecting_; }
    void SetConsent(const std::vector<std::pair<ConsentKind, ConsentStatus>>& consent);
    /// The latest status of a kind; nullopt when never set.
    std::optional<ConsentStatus> Consent(ConsentKind kind) const;

    void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);

private:
    bool Available();

    RevenueSettings settings_;
    bool available_ = false;
    bool collecting_ = true;
    bool warnedUnavailable_ = false;
    std::map<ConsentKind, ConsentStatus> consent_;
};

}  // namespace sdk::revenue
