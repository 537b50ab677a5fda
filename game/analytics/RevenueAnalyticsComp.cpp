/*
 * Starts the revenue-analytics service and forwards ad impressions with positive revenue to it as
 * events. Awake registers the component in m_instance and Start requests a dependency check, whose
 * callback enables collection and calls InnerInit to subscribe to the ad network's impressions.
 * SetConsentValues finds the component through m_instance and refuses consent until that callback
 * has succeeded. OnDestroy undoes the subscription and the registration.
 */
#include "game/analytics/RevenueAnalyticsComp.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdsManager.h"
#include "game/ads/NumberText.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/revenue/RevenueAnalytics.h"

namespace Tarnwick {
namespace {

sdk::revenue::RevenueAnalytics* Service(const engine::Runtime& runtime) {
    return runtime.GetService<sdk::revenue::RevenueAnalytics>();
}

}  // namespace

// The registered component may belong to a different runtime, so the runtimes are compared by
// address and a foreign component counts as none.
RevenueAnalyticsComp* RevenueAnalyticsComp::Of(const engine::Runtime& runtime) {
    RevenueAnalyticsComp* instance = m_instance.Get();
    return instance != nullptr && &instance->GetRuntime() == &runtime ? instance : nullptr;
}

bool RevenueAnalyticsComp::Initialized(const engine::Runtime& runtime) {
    const RevenueAnalyticsComp* instance = Of(runtime);
    return instance != nullptr && instance->m_initialized;
}

void RevenueAnalyticsComp::Awake() {
    // A live component of this runtime keeps its place; an instance that is gone or belongs to
    // another runtime is replaced.
    if (Of(GetRuntime()) == nullptr) {
        m_instance = engine::Ref<RevenueAnalyticsComp>(this);
    }
}

void RevenueAnalyticsComp::Start() {
    sdk::revenue::RevenueAnalytics* service = Service(GetRuntime());
    if (service == nullptr) {
        engine::Log::Error("[Tarnwick] Revenue analytics: no service in this build");
        return;
    }
    // The callback can outlast the component, so it captures a Ref and tests it instead of holding
    // a bare this.
    engine::Ref<RevenueAnalyticsComp> self(this);
    service->CheckAndFixDependencies([self](sdk::revenue::DependencyStatus status) {
        RevenueAnalyticsComp* comp = self.Get();
        if (comp == nullptr) {
            return;
        }
        // On this path m_initialized stays false: no impressions are subscribed and
        // SetConsentValues keeps refusing.
        if (status != sdk::revenue::DependencyStatus::Available) {
            engine::Log::Error(
                "[Tarnwick] Revenue analytics: could not resolve all dependencies: " +
                std::string(sdk::revenue::DependencyStatusName(status)));
            return;
        }
        if (sdk::revenue::RevenueAnalytics* instance =
                Service(comp->GetRuntime())->DefaultInstance()) {
            // Collection is enabled before InnerInit subscribes, so this callback cannot let an
            // impression through ahead of it.
            instance->SetAnalyticsCollectionEnabled(true);
            comp->InnerInit();
        }
    });
}

// The component counts as initialised even when no ad network is found; consent can then be set,
// but no impressions arrive.
void RevenueAnalyticsComp::InnerInit() {
    m_initialized = true;
    if (adnet::AdNetwork* network = adnet::AdNetwork::Of(GetRuntime())) {
        // The handler holds a bare this, so the subscription must not outlive the component.
        // Keeping it in m_impressions lets OnDestroy end it.
        m_impressions = network->impressionDataReady.Subscribe(
            [this](const adnet::ImpressionData& impression) { LogAdPurchase(impression); });
    }
    if (m_debugLogsOn) {
        engine::Log::Info("[Tarnwick] Revenue analytics started");
    }
}

void RevenueAnalyticsComp::SetConsentValues(engine::Runtime& runtime, bool a_hasConsent) {
    if (!Initialized(runtime)) {
        engine::Log::Error(
            "[Tarnwick] Revenue analytics: consent is set before the service is initialised");
        return;
    }
    // When IsGDPR is true, a_hasConsent is ignored here without a log line. ApplyConsentValues
    // makes neither this test nor the one for initialisation.
    if (!AdsManager::IsGDPR(runtime)) {
        ApplyConsentValues(runtime, a_hasConsent);
    }
}

void RevenueAnalyticsComp::ApplyConsentValues(engine::Runtime& runtime, bool a_hasConsent) {
    sdk::revenue::RevenueAnalytics* service = Service(runtime);
    if (service == nullptr) {
        return;
    }
    using sdk::revenue::ConsentKind;
    // One answer sets the three consent kinds together, so they cannot differ after this call.
    const auto status =
        a_hasConsent ? sdk::revenue::ConsentStatus::Granted : sdk::revenue::ConsentStatus::Denied;
    service->SetConsent({{ConsentKind::AdStorage, status},
                         {ConsentKind::AdPersonalization, status},
                         {ConsentKind::AdUserData, status}});
}

void RevenueAnalyticsComp::LogAdPurchase(const adnet::ImpressionData& impression) {
    // The presence test comes first because an empty optional must not be dereferenced. NaN needs
    // isfinite, since NaN <= 0.0 is false; zero revenue is dropped as well.
    if (!impression.revenue || !std::isfinite(*impression.revenue) || *impression.revenue <= 0.0) {
        return;
    }
    sdk::revenue::RevenueAnalytics* service = Service(GetRuntime());
    const TarnwickCustomSettings* settings = TarnwickCustomSettings::For(GetRuntime());
    if (service == nullptr) {
        return;
    }
    // Missing settings do not stop the event; ad_platform is then an empty string.
    service->LogEvent(kImpressionEvent,
                      {{"ad_platform", settings ? settings->adPlatformName : std::string()},
                       {"ad_source", impression.adNetwork},
                       {"ad_unit_name", impression.adUnitName},
                       {"ad_format", impression.adFormat},
                       {"value", *impression.revenue},
                       {"currency", std::string("USD")}});
    if (m_debugLogsOn) {
        engine::Log::Info("[Tarnwick] Revenue analytics: impression of " +
                          NumberText::Of(*impression.revenue) + " USD");
    }
}

void RevenueAnalyticsComp::OnDestroy() {
    m_impressions.Reset();
    // A component that never became the instance must leave the registered one in place.
    if (m_instance == this) {
        m_instance.Reset();
    }
}

}  // namespace Tarnwick
