// AttributionComp — runs the attribution service: it receives the install's conversion data,
// applies the campaign of the first launch (AFAttributionSetup), hands the raw data to the
// event-analytics service, and reports the revenue of every advertisement impression.
//
// Conversion data is applied at most once per run, and only when it says it is the first
// launch, so once per install. Data that is not what the service promised (not an object, a
// first-launch flag or campaign of the wrong type, an unreadable install time) never stops the
// game: the problem is logged, what can be applied is applied, and the raw data is still
// reported.
//
// Revenue: impressions with a positive revenue from outside China are reported to the
// attribution service as ad revenue when the campaign's network list allows their network (no
// list: all of them); with a list, every such impression is also sent as
// "ad_revenue_custom_<network>" with "ad_type" and a parameter named after the network that
// holds the revenue ("unknown" stands for a network without a name, and a network named
// "ad_type" holds its revenue in "revenue", so no key is empty or repeated).
//
// Frame phase: Init from the hub; the service's callbacks and impressions arrive on the frame
// loop.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "sdk/attribution/ConversionDataReceiver.h"

namespace adnet {
struct ImpressionData;
}
namespace Tarnwick {
class AFAttributionSetup;
}

namespace TarnwickAnalytics {

class AttributionComp : public engine::Component, public sdk::attribution::ConversionDataReceiver {
public:
    static constexpr const char* CUSTOM_AD_REVENUE_PREFIX = "ad_revenue_custom_";
    static constexpr const char* kChina = "CN";

    // ---- set in the scene ---------------------------------------------------------------------
    bool m_debugMode = false;
    /// The store of a build distributed outside the main store; empty for the main store.
    std::string m_store;

    /// Starts the attribution service (once, from the hub's Init).
    void Init();

    void OnConversionDataSuccess(const std::string& conversionData) override;
    void OnConversionDataFail(const std::string& error) override;
    void OnAppOpenAttribution(const std::string& attributionData) override;
    void OnAppOpenAttributionFailure(const std::string& error) override;

    void LogAdRevenue(const adnet::ImpressionData& impression);
    void CustomAdRevenueEvent(const adnet::ImpressionData& impression);

    Tarnwick::AFAttributionSetup* Setup() const { return m_attributionSetup.get(); }
    bool HasSuccessfulConversionData() const { return m_hasSuccessfullConversionData; }

    AttributionComp();
    ~AttributionComp() override;
    void OnDestroy() override;

private:
    void ApplyFirstLaunch(const std::string& conversionData);

    std::unique_ptr<Tarnwick::AFAttributionSetup> m_attributionSetup;
    bool m_hasSuccessfullConversionData = false;
    engine::Subscription m_impressions;
};

}  // namespace TarnwickAnalytics
