/*
 * Ties the button on the same object to the ad manager: a click starts its CMP flow, and enabling
 * sets the object's visibility by the GDPR check.
 */
#include "game/consent/UIPrivacySettingsButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"

namespace Tarnwick {

void UIPrivacySettingsButton::Awake() {
    m_button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    if (engine::Button* button = m_button.Get()) {
        // The id is kept so that OnDestroy removes just this listener, which captures `this`.
        m_listener = button->onClick.AddListener([this] { OnPrivacyButtonClick(); });
    }
}

void UIPrivacySettingsButton::OnEnable() {
    GetGameObject().SetActive(AdsManager::IsGDPR(GetRuntime()));
}

void UIPrivacySettingsButton::OnPrivacyButtonClick() {
    AdsManager::ShowCMPFlow();
}

void UIPrivacySettingsButton::OnDestroy() {
    if (engine::Button* button = m_button.Get()) {
        button->onClick.RemoveListener(m_listener);
    }
}

}  // namespace Tarnwick
