/*
 * Disables the button before asking for the advertisement and enables it again on one of two
 * paths: in the callback once the advertisement ends, or straight away when the request is
 * refused.
 */
#include "game/ads/AdButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"

namespace Tarnwick {

void AdButton::OnClick() {
    SetButtonEnabled(false);
    // The callback captures this reference and not the control itself, because the button may be
    // gone when the advertisement ends.
    engine::Ref<engine::Button> button = ButtonRef();
    const AdsManager::EResultCode result = AdsManager::ShowRewarded(
        &GetGameObject(),
        [button](bool rewarded) {
            engine::Log::Info(rewarded
                                  ? "[Tarnwick] Give reward to user!"
                                  : "[Tarnwick] User closed rewarded ad before it was finished");
            if (engine::Button* alive = button.Get()) {
                alive->SetInteractable(true);
            }
        },
        m_placement);
    if (result != AdsManager::EResultCode::OK) {
        engine::Log::Info("[Tarnwick] Ad has not been loaded yet");
        SetButtonEnabled(true);
    }
}

}  // namespace Tarnwick
