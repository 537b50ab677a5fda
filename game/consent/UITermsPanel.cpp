/*
 * Turns clicks on the panel's buttons into an accept event or an opened link. Awake binds the
 * handlers, accepting raises the event and then destroys the panel's object, and OnDestroy clears
 * the buttons.
 */
#include "game/consent/UITermsPanel.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"

namespace Tarnwick {

// The copied button references still name the source's buttons until RemapReferences points them
// at the copy's own, which must happen before Awake binds the clicks.
UITermsPanel::UITermsPanel(const UITermsPanel& other)
    : engine::Component(other),
      AcceptButton(other.AcceptButton),
      PrivacyButton(other.PrivacyButton),
      TermsButton(other.TermsButton),
      PrivacyLink(other.PrivacyLink) {}

void UITermsPanel::Awake() {
    if (engine::Button* accept = AcceptButton.Get()) {
        accept->onClick.AddListener([this] { OnAcceptClick(); });
    }
    if (engine::Button* privacy = PrivacyButton.Get()) {
        privacy->onClick.AddListener([this] { OnPrivacyClick(); });
    }
    if (engine::Button* terms = TermsButton.Get()) {
        terms->onClick.AddListener([this] { OnPrivacyClick(); });
    }
}

void UITermsPanel::Start() {
    GetGameObject().SetAsLastSibling();
}

void UITermsPanel::OnDestroy() {
    // Clears every listener on these buttons, including those added by other code; a button that
    // is already gone is skipped.
    for (engine::Ref<engine::Button>* button : {&AcceptButton, &PrivacyButton, &TermsButton}) {
        if (engine::Button* alive = button->Get()) {
            alive->onClick.RemoveAllListeners();
        }
    }
}

void UITermsPanel::OnAcceptClick() {
    // Raised before hiding, so subscribers run while the panel has not yet been told to go.
    e_onAcceptResult.Raise();
    Hide();
}

void UITermsPanel::OnPrivacyClick() {
    if (PrivacyLink.empty()) {
        return;
    }
    if (engine::Platform* platform = engine::Platform::Of(GetRuntime())) {
        platform->OpenUrl(PrivacyLink);
    } else {
        engine::Log::Warning("[Tarnwick] no platform service to open the privacy policy");
    }
}

void UITermsPanel::Hide() {
    GetRuntime().Destroy(&GetGameObject());
}

void UITermsPanel::RemapReferences(const engine::CloneMap& map) {
    map.Remap(AcceptButton);
    map.Remap(PrivacyButton);
    map.Remap(TermsButton);
}

}  // namespace Tarnwick
