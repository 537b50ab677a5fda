/*
 * Takes an install from the key check to its conversion data and buffers events alongside.
 * Initialize accepts or refuses the key, and Start arms two chained delays: the first ends with
 * running_ set, which ReadyToWrite reports, the second with Deliver, which builds the data and
 * calls the receiver. LogAdRevenue and SendEvent only require that no key was refused, so they may
 * be called before Start.
 */
#include "sdk/attribution/AttributionSdk.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "sdk/events/EventTime.h"
#include "sdk/events/JsonObjectText.h"

namespace sdk::attribution {
namespace {

constexpr std::size_t kKeyLength = 22;

}  // namespace

AttributionSdk::AttributionSdk(engine::Runtime& runtime, events::EventLog& log,
                               AttributionSettings settings, InstallAttribution install)
    : SdkService(runtime, log, "attribution", Writing::EachFrame),
      settings_(std::move(settings)),
      install_(std::move(install)) {}

bool AttributionSdk::Initialize(std::string_view developerKey,
                                std::weak_ptr<ConversionDataReceiver> receiver) {
    const bool valid = developerKey.size() == kKeyLength &&
                       std::all_of(developerKey.begin(), developerKey.end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) != 0;
                       });
    if (!valid) {
        engine::Log::Error(
            "[Attribution] the developer key must be 22 letters and digits; "
            "the SDK stays off");
        refused_ = true;
        DiscardBuffered();
        return false;
    }
    receiver_ = std::move(receiver);
    initialized_ = true;
    return true;
}

void AttributionSdk::Start() {
    if (!initialized_ || started_) {
        if (!initialized_) {
            engine::Log::Warning("[Attribution] Start before a successful Initialize is ignored");
        }
        return;
    }
    started_ = true;
    // The second delay is started inside the first, so they add up: with the defaults the SDK runs
    // 0.3 s after Start and the data follows about 1.0 s after that. Events can be written in
    // between.
    Later(settings_.startSeconds, [this] {
        running_ = true;
        Later(settings_.conversionDataSeconds, [this] { Deliver(); });
    });
}

void AttributionSdk::Log(std::string_view tag, std::string_view text) const {
    if (debug_) {
        engine::Log::Info("[Attribution] " + std::string(tag) + ": " + std::string(text));
    }
}

CallbackDictionary AttributionSdk::ParseCallbackData(std::string_view json) {
    CallbackDictionary members;
    // With exceptions turned off, malformed text yields a discarded value, which the next test
    // catches together with arrays and plain values.
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::Log::Warning("[Attribution] callback data is not a JSON object");
        return members;
    }
    for (const auto& [key, value] : parsed.items()) {
        members.emplace(key, value);
    }
    return members;
}

// The install's data now: the first Start of an install stores its time as the marker.
std::string AttributionSdk::ConversionData() {
    events::EventLog& log = GetLog();
    const std::optional<std::string> marker = log.Marker(kFirstLaunchMarker);
    std::int64_t installMs = log.NowMs();
    bool firstLaunch = true;
    // Only a marker that starts with a readable number makes this a later launch; a missing or
    // non-numeric one falls to the branch below, which stores the current time as a new marker.
    if (marker && std::from_chars(marker->data(), marker->data() + marker->size(), installMs).ec ==
                      std::errc()) {
        firstLaunch = false;
    } else {
        installMs = log.NowMs();
        log.SetMarker(kFirstLaunchMarker, std::to_string(installMs));
    }
    if (!install_.Problem().empty()) {
        engine::Log::Warning("[Attribution] install attribution " + install_.Problem() +
                             "; reporting an organic install");
    }
    // ordered_json keeps insertion order, so the status leads, the campaign's members follow and
    // the SDK's own values close the object.
    nlohmann::ordered_json data;
    data["status"] = install_.Data() ? "non_organic" : "organic";
    if (install_.Data()) {
        for (const auto& [key, value] : install_.Data()->items()) {
            // The campaign's own status is skipped so that it cannot overwrite the one derived
            // above.
            if (key != "status") {
                data[key] = value;
            }
        }
    }
    if (!data.contains("is_first_launch")) {
        data["is_first_launch"] = firstLaunch;
    }
    if (!data.contains("install_time")) {
        data["install_time"] = events::EventTime::Plain(installMs);
    }
    // The replace handler substitutes invalid UTF-8, where the default strict handler would throw.
    return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AttributionSdk::Deliver() {
    // Built before the receiver and the error setting are looked at, because building it also
    // stores the first-launch marker. A run set to fail therefore still makes the next one a later
    // launch.
    const std::string data = ConversionData();
    // Holding the locked pointer keeps the receiver alive through both callbacks, even if its
    // owner lets go during the first.
    auto receiver = receiver_.lock();
    if (!receiver) {
        return;  // the receiver is gone; the marker is set all the same
    }
    if (!settings_.conversionDataError.empty()) {
        receiver->OnConversionDataFail(settings_.conversionDataError);
    } else {
        receiver->OnConversionDataSuccess(data);
    }
    // Independent of the outcome above: this callback also follows a failure.
    if (!settings_.appOpenAttribution.empty()) {
        receiver->OnAppOpenAttribution(settings_.appOpenAttribution);
    }
}

bool AttributionSdk::Accepting() {
    if (!refused_) {
        return true;
    }
    if (!warnedDropping_) {
        warnedDropping_ = true;
        engine::Log::Warning("[Attribution] the SDK is off; its events are dropped");
    }
    return false;
}

void AttributionSdk::LogAdRevenue(const AdRevenueData& revenue, const TextParameters& extra) {
    if (!Accepting()) {
        return;
    }
    // JSON has no form for NaN or infinity. Zero and negative amounts pass.
    if (!std::isfinite(revenue.revenue)) {
        engine::Log::Warning("[Attribution] ad revenue that is not a number is not reported");
        return;
    }
    events::JsonObjectText json("[Attribution]");
    json.AddText("monetization_network", revenue.monetizationNetwork);
    json.AddText("mediation_network", revenue.mediationNetwork);
    json.AddText("currency", revenue.currency);
    json.AddNumber("revenue", revenue.revenue);
    // Extras come after the four fixed members, so one keyed "currency" is the repeat and is the
    // one left out.
    for (const auto& [key, value] : extra) {
        json.AddText(key, value);
    }
    Buffer(kAdRevenueEvent, json.Text());
}

void AttributionSdk::SendEvent(std::string_view name, const TextParameters& parameters) {
    if (!Accepting()) {
        return;
    }
    if (name.empty()) {
        engine::Log::Warning("[Attribution] an event without a name is not sent");
        return;
    }
    events::JsonObjectText json("[Attribution]");
    for (const auto& [key, value] : parameters) {
        json.AddText(key, value);
    }
    Buffer(name, json.Text());
}

}  // namespace sdk::attribution
