/*
 * Requests an interstitial when the button is pressed and logs the result. OnClick turns the
 * button off before the request. After OK it stays off until the dismissal callback turns it on;
 * after any other result the switch falls through to the last line, which turns it on at once.
 */
#include "game/ads/InterstitialButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/ads/NumberText.h"

namespace Tarnwick {

void InterstitialButton::OnClick() {
    SetButtonEnabled(false);
    // The callback captures this reference and not the control, so it uses no member of the
    // control and checks that the button still exists.
    engine::Ref<engine::Button> button = ButtonRef();
    const AdsManager::EResultCode result = AdsManager::ShowInter(
        &GetGameObject(),
        [button](bool) {
            engine::Log::Info("[Tarnwick] User dismissed the interstitial ad");
            if (engine::Button* alive = button.Get()) {
                alive->SetInteractable(true);
            }
        },
        kPlacement);
    switch (result) {
        case AdsManager::EResultCode::OK:
            engine::Log::Info("[Tarnwick] Inter was shown");
            return;  // enabled again by the callback
        case AdsManager::EResultCode::NOT_LOADED:
            engine::Log::Info("[Tarnwick] Ad has not been loaded yet");
            break;
        case AdsManager::EResultCode::ON_COOLDOWN:
            engine::Log::Info("[Tarnwick] Cooldown for ad has not finished! Can show inter in " +
                              NumberText::Of(AdsManager::CooldownLeft()) + " seconds");
            break;
        case AdsManager::EResultCode::ERROR:
            break;
    }
    SetButtonEnabled(true);
}

}  // namespace Tarnwick
