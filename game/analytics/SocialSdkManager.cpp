/*
 * Gets the social service activated, with Awake and the end of a pause both going through
 * Activate. An initialised service is activated on the spot; otherwise activation waits for the
 * callback given to Init.
 */
#include "game/analytics/SocialSdkManager.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "sdk/social/SocialSdk.h"

namespace game {
namespace {

void ActivateApp(sdk::social::SocialSdk& social) {
    social.ActivateApp();
    social.SetAdvertiserTrackingEnabled(true);
}

}  // namespace

void SocialSdkManager::Activate() {
    auto* social = GetRuntime().GetService<sdk::social::SocialSdk>();
    if (social == nullptr) {
        engine::Log::Warning("[Tarnwick] No social service in this build");
        return;
    }
    if (social->IsInitialized()) {
        ActivateApp(*social);
        return;
    }
    // The callback may run after this component is gone, so it holds a weak handle and looks the
    // service up again.
    engine::Ref<SocialSdkManager> self(this);
    social->Init([self] {
        if (SocialSdkManager* manager = self.Get()) {
            if (auto* service = manager->GetRuntime().GetService<sdk::social::SocialSdk>()) {
                ActivateApp(*service);
            }
        }
    });
}

void SocialSdkManager::OnApplicationPause(bool paused) {
    if (!paused) {
        Activate();
    }
}

}  // namespace game
