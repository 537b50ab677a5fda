// RevenueAnalyticsComp — runs the revenue-analytics service: every paid advertisement
// impression becomes an "ad_impression" event, and the player's consent sets its consent kinds.
//
// What it is for: it starts by itself (Start asks the service to check its dependencies) and
// the consent flow waits for `Initialized` before it asks for consent. Impressions come from the
// ad network's impression event once it is initialised.
//
// Frame phase: Start; the dependency answer and impressions arrive on the frame loop.
// Never: sets consent before the service is up (logged and dropped), or reports an impression
// without a positive revenue.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace adnet {
struct ImpressionData;
}
namespace engine {
class Runtime;
}

namespace Tarnwick {

class RevenueAnalyticsComp : public engine::Component {
public:
    static constexpr const char* kImpressionEvent = "ad_impression";

    bool m_debugLogsOn = false;

    /// The runtime's component has its service up.
    static bool Initialized(const engine::Runtime& runtime);
    /// Passes the consent on, where privacy options are not required (there the player's own
    /// choice in the privacy options stands).
    static void SetConsentValues(engine::Runtime& runtime, bool a_hasConsent);
    /// Ad storage, ad personalization and ad user data: granted or denied.
    static void ApplyConsentValues(engine::Runtime& runtime, bool a_hasConsent);

    void InnerInit();
    void LogAdPurchase(const adnet::ImpressionData& impression);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static RevenueAnalyticsComp* Of(const engine::Runtime& runtime);

    static inline engine::Ref<RevenueAnalyticsComp> m_instance;
    bool m_initialized = false;
    engine::Subscription m_impressions;
};

}  // namespace Tarnwick
