/*
 * Creates the event log over the given store, then the four SDKs on top of it, and hands each to
 * the runtime as a service. The log has to come first because every SDK constructor takes a
 * reference to it. The returned struct holds plain pointers and owns none of the services.
 */
#include "sdk/setup/SdkServices.h"

namespace sdk {

SdkServices InstallSdkServices(engine::Runtime& runtime, std::unique_ptr<events::EventStore> store,
                               const SdkSettings& settings) {
    SdkServices s;
    s.log = &runtime.SetService<events::EventLog>(
        std::make_unique<events::EventLog>(runtime, std::move(store), settings.events));
    s.analytics = &runtime.SetService<analytics::EventAnalytics>(
        std::make_unique<analytics::EventAnalytics>(runtime, *s.log, settings.analytics));
    s.attribution = &runtime.SetService<attribution::AttributionSdk>(
        std::make_unique<attribution::AttributionSdk>(runtime, *s.log, settings.attribution,
                                                      settings.install));
    s.revenue = &runtime.SetService<revenue::RevenueAnalytics>(
        std::make_unique<revenue::RevenueAnalytics>(runtime, *s.log, settings.revenue));
    s.social = &runtime.SetService<social::SocialSdk>(
        std::make_unique<social::SocialSdk>(runtime, *s.log, settings.social));
    return s;
}

}  // namespace sdk
