// AttributionSdk — our attribution SDK: the install's conversion data, advertising revenue and
// events, reported to the local event store (source "attribution").
//
// What it is for: the game sets it up (out-of-store name, debug mode), initialises it with the
// developer key and a receiver, enables the consent-data collection and starts it. Once running
// (`startSeconds` after Start) it delivers the install's conversion data to the receiver
// (`conversionDataSeconds` later, on the frame loop), as a JSON object:
//
//   organic:      {"status":"organic","is_first_launch":true,"install_time":"2027-01-15
//   08:00:00.000"} a campaign:   {"status":"non_organic", <the campaign's members in order, e.g.
//   "media_source",
//                  "campaign">, "is_first_launch":…, "install_time":…}
//
// First-launch detection is real: the first Start of an install stores a marker (the install
// time) in the event store; every later run reads it, so "is_first_launch" is false there and
// "install_time" stays the first run's. A campaign file may pin either member (test fixtures
// do). With `conversionDataError` set the receiver gets OnConversionDataFail instead; with
// `appOpenAttribution` set, OnAppOpenAttribution follows.
//
// Events and revenue reports wait in a buffer until the SDK runs, then reach the store at the
// end of each frame; they are dropped (one warning) when initialisation was refused.
// `LogAdRevenue` writes "ad_revenue" with "monetization_network", "mediation_network",
// "currency", "revenue" and then the extra parameters in order; `SendEvent` writes the event
// with its text parameters in order. An empty or repeated parameter key is left out (warning).
//
// Frame phase: Input (answers), EndOfFrame (writes). Never: calls the receiver inside a call,
// keeps the receiver alive (it holds it weakly), sends revenue that is not a finite number, or
// throws. Its log lines (`Log`) appear only in debug mode.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/attribution/AdRevenueData.h"
#include "sdk/attribution/AttributionSettings.h"
#include "sdk/attribution/ConversionDataReceiver.h"
#include "sdk/attribution/InstallAttribution.h"
#include "sdk/events/SdkService.h"

namespace sdk::attribution {

using TextParameters = std::vector<std::pair<std::string, std::string>>;
/// A callback's JSON object as a dictionary of its members.
using CallbackDictionary = std::map<std::string, nlohmann::json>;

class AttributionSdk final : public events::SdkService {
public:
    static constexpr const char* kFirstLaunchMarker = "attribution.install_time";
    static constexpr const char* kAdRevenueEvent = "ad_revenue";

    AttributionSdk(engine::Runtime& runtime, events::EventLog& log, AttributionSettings settings,
                   InstallAttribution install = {});

    /// The store name for builds distributed outside the main store; empty for the main one.
    void SetOutOfStore(std::string storeName) { outOfStore_ = std::move(storeName); }
    const std::string& OutOfStore() const { return outOfStore_; }
    void SetDebugMode(bool on) { debug_ = on; }
    /// False (logged as an error) when the key is not 22 letters and digits.
    bool Initialize(std::string_view developerKey, std::weak_ptr<ConversionDataReceiver> receiver);
    /// Collection of the consent-management data (kept; read by no one locally).
    void EnableConsentDataCollection(bool enabled) { consentData_ = enabled; }
    bool ConsentDataCollection() const { return consentData_; }
    /// Runs the SDK after initialisation; the conversion data follows (see above).
    void Start();
    bool Running() const { return running_; }

    /// A line in the SDK's log, "[Attribution] tag: text", in debug mode only.
    void Log(std::string_view tag, std::string_view text) const;
    /// The members of a callback's JSON object; empty (with a warning) when it is not one.
    static CallbackDictionary ParseCallbackData(std::string_view json);

    void LogAdRevenue(const AdRevenueData& revenue, const TextParameters& extra = {});
    void SendEvent(std::string_view name, const TextParameters& parameters);

protected:
    bool ReadyToWrite() const override { return running_; }

private:
    bool Accepting();
    std::string ConversionData();
    void Deliver();

    AttributionSettings settings_;
    InstallAttribution install_;
    std::weak_ptr<ConversionDataReceiver> receiver_;
    std::string outOfStore_;
    bool debug_ = false;
    bool consentData_ = false;
    bool initialized_ = false;
    bool refused_ = false;
    bool started_ = false;
    bool running_ = false;
    bool warnedDropping_ = false;
};

}  // namespace sdk::attribution
