// UITermsPanel — the game's own terms panel: the player accepts the terms of use and the
// privacy policy before any advertising starts, where the consent service does not settle it.
//
// What it is for: TermsAndPrivacyPolicyFlow creates it from a template and listens to
// `e_onAcceptResult`. The accept button raises that event and hides the panel; the privacy
// button, and the terms button when there is one, open `PrivacyLink` with the platform
// (nothing when it is empty). Its layout comes from the template (TermsPanelTemplate builds a
// plain one).
//
// Frame phase: Awake binds the buttons, Start puts the panel last among its siblings (drawn
// above them), clicks arrive in the Input phase. Destroying it removes its click listeners.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Tarnwick {

class UITermsPanel : public engine::Component {
public:
    UITermsPanel() = default;
    /// A copy for a new panel from the template: the references and the link, no listeners.
    UITermsPanel(const UITermsPanel& other);

    /// The player accepted.
    engine::Event<> e_onAcceptResult;

    // ---- set in the template ------------------------------------------------------------------
    engine::Ref<engine::Button> AcceptButton;
    engine::Ref<engine::Button> PrivacyButton;
    engine::Ref<engine::Button> TermsButton;  ///< optional
    /// The privacy policy: a web address or one of the game's own pages.
    std::string PrivacyLink;

    virtual void OnAcceptClick();
    virtual void OnPrivacyClick();
    /// Removes the panel.
    virtual void Hide();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Tarnwick
