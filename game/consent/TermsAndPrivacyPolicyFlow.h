// TermsAndPrivacyPolicyFlow — settles the player's consent before any advertising starts.
//
// What it is for: a component on the ad manager's object. `StartFlow` waits for the
// revenue-analytics component, asks the consent service about the player's region and lets it
// show its consent form where consent is required. Where the consent service does not settle it
// (not required in the region, or the service fails), the game's own terms panel asks the
// player to accept the terms once per install ("UserAcceptTerms"). The flow ends by raising
// `e_onTermsAccepted` once, with whether the player gave consent:
//   true   the player consented in the consent form, or accepted our terms (now or earlier);
//   false  the consent form ended without consent (declined, closed, or declined earlier).
// Either way the game goes on; a player who never accepts our terms stays before the game.
//
// Bounded waits: the revenue-analytics component gets `revenueWaitSeconds` to start, the
// consent service `consentWaitSeconds` to answer each request (not counting the time its form
// is on screen for the player); past that the flow goes on without them (an answer arriving
// later is ignored), so the game always starts.
//
// The panel is made from `m_termsPanelTemplate` (a plain one from TermsPanelTemplate when none
// is set) under `m_termsPanelParentCanvas`, else under the first canvas of the active scene,
// else on an overlay canvas of its own, so it is always seen.
//
// Frame phase: routines (one check per frame), consent answers in the consent service's Update
// phase, the panel's button in the Input phase.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "sdk/consent/ConsentTypes.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

namespace consentsvc {
class ConsentService;
}

namespace Tarnwick {

class UITermsPanel;

class TermsAndPrivacyPolicyFlow : public engine::Component {
public:
    static constexpr const char* TermsAcceptedKey = "UserAcceptTerms";
    static constexpr const char* kOwnCanvasName = "TermsPanelCanvas";
    /// Above the game's canvases, below the ad network's and the consent service's.
    static constexpr int kOwnCanvasSortingOrder = 29000;

    /// The flow's result: whether the player gave consent.
    engine::Event<bool> e_onTermsAccepted;

    // ---- set in the scene ---------------------------------------------------------------------
    engine::Ref<UITermsPanel> m_termsPanelTemplate;
    engine::Ref<engine::RectTransform> m_termsPanelParentCanvas;

    void StartFlow();
    /// Starts only the own-terms step.
    void TarnwickTermsAndPrivacyPolicyFlow();
    void SendFlowResultEvent(bool a_hasConsent);

    /// Read: the stored "UserAcceptTerms" is not 0; write: stores 1 or 0 and saves the store.
    bool TarnwickTermsAcceptedFlag() const;
    void SetTarnwickTermsAcceptedFlag(bool accepted);

    UITermsPanel* TermsPanel() const { return m_tarnwickTermsPanel.Get(); }
    /// Whether the player consents now: a choice was made and it was "consent".
    bool ConsentGranted() const;
    bool ResultRaised() const { return m_resultRaised; }

    void OnDestroy() override;

private:
    using Answer = void (TermsAndPrivacyPolicyFlow::*)(const std::optional<consentsvc::FormError>&);

    consentsvc::ConsentService* Consent() const;
    float RevenueWaitSeconds() const;
    float ConsentWaitSeconds() const;
    engine::Routine GatherConsent();
    /// A completion for the request being made now; answers after the time-out are dropped.
    consentsvc::ConsentCompletion Ask(Answer answer);
    engine::Routine WatchForAnswer(std::uint64_t ask, Answer answer);
    void OnConsentUpdated(const std::optional<consentsvc::FormError>& error);
    void OnConsentFormResult(const std::optional<consentsvc::FormError>& error);
    void OnConsentFailed(const consentsvc::FormError& error);
    engine::Routine WaitAndShowFlow();
    void ShowTarnwickTermsPanel();
    engine::GameObject* PanelParent();
    void ToggleSubsToTarnwickTermsPanelResult(bool a_on);
    void TarnwickTermsOnAcceptResultEvent();
    void ConsentAcceptRoutine(bool a_hasConsent);
    int StatusValue() const;

    engine::Ref<UITermsPanel> m_tarnwickTermsPanel;
    engine::Ref<engine::GameObject> m_ownCanvas;
    engine::Subscription m_panelSubscription;
    std::uint64_t m_ask = 0;
    bool m_askAnswered = true;
    bool m_resultRaised = false;
};

}  // namespace Tarnwick
