/*
 * Connects the attribution service to the game. Init creates the campaign setup, starts the
 * service with this component as its receiver and subscribes to ad impressions. Conversion data
 * then arrives through callbacks: it is parsed, applied to the setup until one delivery has
 * settled the first-launch question, and forwarded raw each time. Impressions take the other path,
 * through LogAdRevenue and CustomAdRevenueEvent, which both ask the setup what may be sent.
 */
#include "game/analytics/AttributionComp.h"

// Sections: start-up · conversion data · revenue.

#include <cmath>

#include "engine/core/Calendar.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ads/NumberText.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "game/analytics/AFAttributionSetup.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/EventAnalytics.h"
#include "sdk/attribution/AttributionSdk.h"
#include "sdk/events/EventTime.h"

namespace TarnwickAnalytics {
namespace {

constexpr const char* kAttributionSource = "attribution";

// May return nullptr; each caller checks before using the service.
sdk::attribution::AttributionSdk* Service(const engine::Runtime& runtime) {
    return runtime.GetService<sdk::attribution::AttributionSdk>();
}

/// The member as text; nullopt when absent, null or not text (`problems` names it).
std::optional<std::string> TextMember(const sdk::attribution::CallbackDictionary& data,
                                      const char* key, std::string& problems) {
    const auto it = data.find(key);
    if (it == data.end() || it->second.is_null()) {
        return std::nullopt;
    }
    if (!it->second.is_string()) {
        // Problems are collected in one string, separated by commas: a numeric media source and
        // campaign give "media_source" is not text, "campaign" is not text.
        problems += std::string(problems.empty() ? "" : ", ") + "\"" + key + "\" is not text";
        return std::nullopt;
    }
    return it->second.get<std::string>();
}

/// The first-launch flag: true or false (also as text); nullopt when absent or unreadable.
std::optional<bool> FirstLaunch(const sdk::attribution::CallbackDictionary& data,
                                std::string& problems) {
    const auto it = data.find("is_first_launch");
    if (it == data.end() || it->second.is_null()) {
        return std::nullopt;
    }
    if (it->second.is_boolean()) {
        return it->second.get<bool>();
    }
    // Only these exact lowercase words pass. "True" or the number 1 is noted as a problem and
    // yields no flag, so the data is not applied.
    if (it->second.is_string() && (it->second == "true" || it->second == "false")) {
        return it->second == "true";
    }
    problems += std::string(problems.empty() ? "" : ", ") + "\"is_first_launch\" is not a flag";
    return std::nullopt;
}

/// Calendar ticks (UTC) of an install time; 0, the earliest calendar value, when unreadable.
std::int64_t InstallTicks(const std::optional<std::string>& text) {
    const auto ms = text ? sdk::events::EventTime::Parse(*text) : std::nullopt;
    // Dividing first gives ticks per millisecond; the epoch offset then moves the count from 1970
    // to the calendar's own start. A parsed time of 1500 ms lands one and a half seconds after the
    // Unix epoch.
    return ms ? *ms * (engine::kTicksPerSecond / 1000) + engine::kUnixEpochTicks : 0;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// AFAttributionSetup, and the unique_ptr needs the complete type to delete it.
AttributionComp::AttributionComp() = default;
AttributionComp::~AttributionComp() = default;

// ---- start-up ----------------------------------------------------------------------------------

void AttributionComp::Init() {
    engine::Runtime& rt = GetRuntime();
    // Created before the service starts, so that conversion data and impressions find a setup with
    // the saved network list restored. It also remains available when the start is abandoned
    // below.
    m_attributionSetup = std::make_unique<Tarnwick::AFAttributionSetup>(rt);
    m_attributionSetup->OnCreated();
    sdk::attribution::AttributionSdk* service = Service(rt);
    const Tarnwick::TarnwickCustomSettings* settings = Tarnwick::TarnwickCustomSettings::For(rt);
    if (service == nullptr || settings == nullptr) {
        engine::Log::Error("[Tarnwick] The attribution service cannot start: " +
                           std::string(service == nullptr ? "no service" : "no settings"));
        return;
    }
    if (!m_store.empty()) {
        service->SetOutOfStore(m_store);
    }
    service->SetDebugMode(m_debugMode);
    // Shares ownership of this component while pointing at its receiver base, so the component is
    // not freed while the receiver is held. It must therefore already be owned by a shared
    // pointer.
    std::shared_ptr<sdk::attribution::ConversionDataReceiver> receiver(
        shared_from_this(), static_cast<sdk::attribution::ConversionDataReceiver*>(this));
    service->Initialize(settings->ATTRIBUTION_SDK_KEY, receiver);
    service->EnableConsentDataCollection(true);
    service->Start();
    // Without an ad network the service still runs, but no impression revenue is reported.
    if (adnet::AdNetwork* network = adnet::AdNetwork::Of(rt)) {
        m_impressions = network->impressionDataReady.Subscribe(
            [this](const adnet::ImpressionData& impression) { LogAdRevenue(impression); });
    }
}

void AttributionComp::OnDestroy() {
    // The subscribed lambda captures this, so the subscription must end with the component.
    m_impressions.Reset();
}

// ---- conversion data ---------------------------------------------------------------------------

void AttributionComp::OnConversionDataSuccess(const std::string& conversionData) {
    engine::Runtime& rt = GetRuntime();
    if (sdk::attribution::AttributionSdk* service = Service(rt)) {
        service->Log("onConversionDataSuccess", conversionData);
    }
    // Guards only the campaign. The raw data below is forwarded on each delivery, including
    // repeated ones.
    if (!m_hasSuccessfullConversionData) {
        ApplyFirstLaunch(conversionData);
    }
    if (auto* analytics = rt.GetService<sdk::analytics::EventAnalytics>()) {
        analytics->ReportExternalAttribution(kAttributionSource, conversionData);
    }
}

void AttributionComp::ApplyFirstLaunch(const std::string& conversionData) {
    const sdk::attribution::CallbackDictionary data =
        sdk::attribution::AttributionSdk::ParseCallbackData(conversionData);
    std::string problems;
    const std::optional<bool> firstLaunch = FirstLaunch(data, problems);
    const std::optional<std::string> mediaSource = TextMember(data, "media_source", problems);
    const std::optional<std::string> installTime = TextMember(data, "install_time", problems);
    const std::optional<std::string> campaign = TextMember(data, "campaign", problems);
    // All members are read before this check, so a single warning names each bad one. A bad media
    // source or install time does not keep the campaign from being applied.
    if (!problems.empty()) {
        engine::Log::Warning("[Tarnwick] Conversion data: " + problems);
    }
    if (!firstLaunch) {
        return;  // the next conversion data is considered again
    }
    if (*firstLaunch && campaign) {
        const std::int64_t ticks = InstallTicks(installTime);
        // Logs the received text beside the time read back from the ticks; an unreadable time
        // shows as the earliest calendar value.
        engine::Log::Info("[Tarnwick] Attribution collected: " + installTime.value_or("") + " " +
                          sdk::events::EventTime::Iso(sdk::events::EventTime::FromTicks(ticks)));
        if (m_attributionSetup) {
            m_attributionSetup->SetCampaign(*campaign, mediaSource.value_or(""), ticks);
        }
    } else if (*firstLaunch) {
        engine::Log::Info("[Tarnwick] Campaign in json is null");
    } else {
        engine::Log::Info("[Tarnwick] Not first launch");
    }
    // Also set for a later launch or a missing campaign: any readable flag settles the question
    // for this run. Only an absent or unreadable flag leaves it open.
    m_hasSuccessfullConversionData = true;
}

// Leaves the conversion flag untouched, so a later success can still apply the campaign.
void AttributionComp::OnConversionDataFail(const std::string& error) {
    if (sdk::attribution::AttributionSdk* service = Service(GetRuntime())) {
        service->Log("onConversionDataFail", error);
    }
}

void AttributionComp::OnAppOpenAttribution(const std::string& attributionData) {
    if (sdk::attribution::AttributionSdk* service = Service(GetRuntime())) {
        service->Log("onAppOpenAttribution", attributionData);
    }
}

void AttributionComp::OnAppOpenAttributionFailure(const std::string& error) {
    if (sdk::attribution::AttributionSdk* service = Service(GetRuntime())) {
        service->Log("onAppOpenAttributionFailure", error);
    }
}

// ---- revenue -----------------------------------------------------------------------------------

void AttributionComp::LogAdRevenue(const adnet::ImpressionData& impression) {
    // The finite test is needed because NaN compares false with 0 and would pass the last check.
    if (!impression.revenue || !std::isfinite(*impression.revenue) || *impression.revenue <= 0.0 ||
        impression.countryCode == kChina || !m_attributionSetup) {
        return;
    }
    sdk::attribution::AttributionSdk* service = Service(GetRuntime());
    const Tarnwick::TarnwickCustomSettings* settings =
        Tarnwick::TarnwickCustomSettings::For(GetRuntime());
    if (service != nullptr && settings != nullptr &&
        m_attributionSetup->CheckAFRevenueSendConditions(impression.adNetwork)) {
        sdk::attribution::AdRevenueData revenue;
        revenue.monetizationNetwork = impression.adNetwork;
        revenue.mediationNetwork = settings->mediationNetworkId;
        revenue.currency = "USD";
        revenue.revenue = *impression.revenue;
        service->LogAdRevenue(revenue, {{"custom_AdUnitIdentifier", impression.adUnitId},
                                        {"ad_type", impression.adFormat}});
    }
    // Runs even when the list refused the network above. With ROFS_net1_net2_ROFE, an impression
    // from net3 is not reported as ad revenue but still sends "ad_revenue_custom_net3".
    CustomAdRevenueEvent(impression);
}

// Checks only that a revenue exists; the positive amount and the country are LogAdRevenue's
// conditions, so a direct call bypasses them.
void AttributionComp::CustomAdRevenueEvent(const adnet::ImpressionData& impression) {
    sdk::attribution::AttributionSdk* service = Service(GetRuntime());
    if (service == nullptr || !m_attributionSetup || !m_attributionSetup->HasSomeROFData() ||
        !impression.revenue) {
        return;
    }
    const std::string network = impression.adNetwork.empty() ? "unknown" : impression.adNetwork;
    // Keeps the two parameter keys distinct: net1 stores its revenue under "net1", while a network
    // called "ad_type" would otherwise collide with the format's key.
    const std::string revenueKey = network == "ad_type" ? "revenue" : network;
    service->SendEvent(CUSTOM_AD_REVENUE_PREFIX + network,
                       {{"ad_type", impression.adFormat},
                        {revenueKey, Tarnwick::NumberText::Of(*impression.revenue)}});
}

}  // namespace TarnwickAnalytics
