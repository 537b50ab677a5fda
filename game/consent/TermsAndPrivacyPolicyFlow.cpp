/*
 * Runs the consent questions and reports one yes-or-no result through e_onTermsAccepted.
 * GatherConsent waits a limited time for revenue analytics, then asks the consent service in two
 * steps: an information update, then a form if one is required. Ask pairs each step with a
 * watchdog, so whichever comes first, the reply or the time limit, carries the flow on. An error,
 * a timeout or the status NotRequired leads to WaitAndShowFlow, which settles on an earlier choice
 * or shows the game's own terms panel.
 */
#include "game/consent/TermsAndPrivacyPolicyFlow.h"

// Sections: start · consent service · own terms · result · helpers.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "game/analytics/RevenueAnalyticsComp.h"
#include "game/consent/TermsPanelTemplate.h"
#include "game/consent/UITermsPanel.h"
#include "sdk/consent/ConsentService.h"

namespace Tarnwick {
namespace {

// Used when the settings cannot be read: the flow must still end.
constexpr float kFallbackWaitSeconds = 10.0f;

}  // namespace

// ---- start -------------------------------------------------------------------------------------

void TermsAndPrivacyPolicyFlow::StartFlow() {
    StartRoutine(GatherConsent());
}

engine::Routine TermsAndPrivacyPolicyFlow::GatherConsent() {
    engine::Runtime& rt = GetRuntime();
    // Unscaled time keeps the limit running even when the game's time scale is zero.
    const double started = rt.Clock().UnscaledTimeAsDouble();
    const float limit = RevenueWaitSeconds();
    while (!RevenueAnalyticsComp::Initialized(rt)) {
        if (rt.Clock().UnscaledTimeAsDouble() - started >= limit) {
            engine::Log::Warning("[Tarnwick] revenue analytics did not start within " +
                                 std::to_string(static_cast<int>(limit)) +
                                 " s; asking for consent without it");
            break;
        }
        co_await engine::NextFrame{};
    }
    engine::Log::Info("[Tarnwick] gather consent: " + std::to_string(StatusValue()));
    consentsvc::ConsentService* consent = Consent();
    if (consent == nullptr) {
        // A missing service takes the same path as a failed request, so the player still gets the
        // game's own terms.
        OnConsentFailed({consentsvc::ConsentErrorCode::UpdateFailed, "no consent service"});
        co_return;
    }
    consent->RequestConsentInfoUpdate(Ask(&TermsAndPrivacyPolicyFlow::OnConsentUpdated));
}

// ---- consent service ---------------------------------------------------------------------------

consentsvc::ConsentCompletion TermsAndPrivacyPolicyFlow::Ask(Answer answer) {
    // The number identifies this request. When an answer starts the next Ask, the count goes from
    // 1 to 2 and both the callback and the watchdog of request 1 see that they are out of date.
    const std::uint64_t ask = ++m_ask;
    m_askAnswered = false;
    StartRoutine(WatchForAnswer(ask, answer));
    engine::Ref<TermsAndPrivacyPolicyFlow> self(this);
    return [self, ask, answer](const std::optional<consentsvc::FormError>& error) {
        TermsAndPrivacyPolicyFlow* flow = self.Get();
        if (flow == nullptr || ask != flow->m_ask || flow->m_askAnswered) {
            return;  // too late: the flow went on without this answer
        }
        // Must be set before the answer runs: the answer may call Ask again, which clears the flag
        // for the new request, and setting it afterwards would mark that request as answered.
        flow->m_askAnswered = true;
        (flow->*answer)(error);
    };
}

// The other half of Ask: counts the seconds without a reply and, at the limit, gives the same
// answer method an error in place of the service's reply.
engine::Routine TermsAndPrivacyPolicyFlow::WatchForAnswer(std::uint64_t ask, Answer answer) {
    const float limit = ConsentWaitSeconds();
    float waited = 0.0f;
    while (waited < limit) {
        co_await engine::NextFrame{};
        if (ask != m_ask || m_askAnswered) {
            co_return;
        }
        const consentsvc::ConsentService* consent = Consent();
        // Time with a form on screen is not counted. With a limit of 10 s, 3 s of silence followed
        // by a form open for 60 s still leaves 7 s.
        if (consent == nullptr || !consent->IsFormShowing()) {
            waited +=
                GetRuntime().Clock().UnscaledDeltaTime();  // the player's answer takes its time
        }
    }
    // Closes the request first, so a reply that arrives after the timeout is dropped by the
    // callback's check.
    m_askAnswered = true;
    (this->*answer)(consentsvc::FormError{consentsvc::ConsentErrorCode::UpdateFailed,
                                          "the consent service did not answer within " +
                                              std::to_string(static_cast<int>(limit)) + " s"});
}

void TermsAndPrivacyPolicyFlow::OnConsentUpdated(
    const std::optional<consentsvc::FormError>& error) {
    engine::Log::Info("[Tarnwick] consent response");
    if (error) {
        OnConsentFailed(*error);
        return;
    }
    Consent()->LoadAndShowConsentFormIfRequired(
        Ask(&TermsAndPrivacyPolicyFlow::OnConsentFormResult));
}

void TermsAndPrivacyPolicyFlow::OnConsentFormResult(
    const std::optional<consentsvc::FormError>& error) {
    engine::Log::Info("[Tarnwick] on consent information state updated");
    if (error) {
        OnConsentFailed(*error);
        return;
    }
    // NotRequired means the service asked the player nothing, so the game's own terms decide. Any
    // other status ends here, and it counts as consent only if ConsentGranted says so.
    if (Consent()->GetConsentStatus() == consentsvc::ConsentStatus::NotRequired) {
        StartRoutine(WaitAndShowFlow());
        return;
    }
    ConsentAcceptRoutine(ConsentGranted());
}

void TermsAndPrivacyPolicyFlow::OnConsentFailed(const consentsvc::FormError& error) {
    engine::Log::Error("[Tarnwick] " + error.message);
    StartRoutine(WaitAndShowFlow());
}

// ---- own terms ---------------------------------------------------------------------------------

void TermsAndPrivacyPolicyFlow::TarnwickTermsAndPrivacyPolicyFlow() {
    StartRoutine(WaitAndShowFlow());
}

// Picks between three endings: a choice made in the consent form, terms accepted earlier according
// to the stored flag, or the terms panel. A refusal in the form gives a false result without
// showing the panel.
engine::Routine TermsAndPrivacyPolicyFlow::WaitAndShowFlow() {
    co_await engine::EndOfFrame{};
    engine::Log::Warning("[Tarnwick] consent service status: " + std::to_string(StatusValue()));
    const consentsvc::ConsentService* consent = Consent();
    if (consent != nullptr && consent->GetConsentStatus() == consentsvc::ConsentStatus::Obtained) {
        // The player chose in the consent form (in this run or earlier): that settles it.
        if (!ConsentGranted()) {
            ConsentAcceptRoutine(false);
            co_return;
        }
        // The check below reads this flag back from the store, so a granted choice takes the same
        // path as terms accepted earlier.
        SetTarnwickTermsAcceptedFlag(true);
    }
    if (TarnwickTermsAcceptedFlag()) {
        ConsentAcceptRoutine(true);
    } else {
        ShowTarnwickTermsPanel();
    }
}

void TermsAndPrivacyPolicyFlow::ShowTarnwickTermsPanel() {
    engine::Runtime& rt = GetRuntime();
    UITermsPanel* original = m_termsPanelTemplate.Get();
    // The template is built on first need and remembered by weak handle, so it is built again if
    // its object has gone.
    if (original == nullptr) {
        const TarnwickCustomSettings* settings = TarnwickCustomSettings::For(rt);
        original = TermsPanelTemplate::Build(rt, settings ? settings->termsPrivacyLink : "");
        m_termsPanelTemplate = engine::Ref<UITermsPanel>(original);
    }
    engine::GameObject* panel = rt.Instantiate(original->GetGameObject(), PanelParent());
    m_tarnwickTermsPanel = engine::Ref<UITermsPanel>(panel->GetComponent<UITermsPanel>());
    ToggleSubsToTarnwickTermsPanelResult(true);
}

// Tries the assigned parent first, then the active scene's roots in order, taking the first whose
// canvas is active in the hierarchy, and creates a canvas as the last resort.
engine::GameObject* TermsAndPrivacyPolicyFlow::PanelParent() {
    if (engine::RectTransform* parent = m_termsPanelParentCanvas.Get()) {
        return &parent->GetGameObject();
    }
    engine::Runtime& rt = GetRuntime();
    for (const auto& root : rt.ActiveScene().Roots()) {
        if (auto* canvas = root->GetComponentInChildren<engine::Canvas>()) {
            if (canvas->GetGameObject().ActiveInHierarchy()) {
                return &canvas->GetGameObject();
            }
        }
    }
    // No canvas to show it on: a panel without one would never be seen.
    engine::GameObject* own = rt.CreateObject(kOwnCanvasName);
    own->AddComponent<engine::Canvas>()->sortingOrder = kOwnCanvasSortingOrder;
    // Remembered so the accept handler can destroy it; a canvas that was assigned or found in the
    // scene is not recorded here and so is left alone.
    m_ownCanvas = engine::Ref<engine::GameObject>(own);
    return own;
}

void TermsAndPrivacyPolicyFlow::ToggleSubsToTarnwickTermsPanelResult(bool a_on) {
    UITermsPanel* panel = m_tarnwickTermsPanel.Get();
    if (!a_on) {
        m_panelSubscription.Reset();
    } else if (panel != nullptr) {
        // The handler captures a plain `this`, so the subscription must not outlive the component;
        // OnDestroy resets it.
        m_panelSubscription =
            panel->e_onAcceptResult.Subscribe([this] { TarnwickTermsOnAcceptResultEvent(); });
    }
}

void TermsAndPrivacyPolicyFlow::TarnwickTermsOnAcceptResultEvent() {
    // Unsubscribing first keeps a second accept from the panel from running these steps again.
    ToggleSubsToTarnwickTermsPanelResult(false);
    SetTarnwickTermsAcceptedFlag(true);
    RevenueAnalyticsComp::SetConsentValues(GetRuntime(), true);
    if (engine::GameObject* own = m_ownCanvas.Get()) {
        GetRuntime().Destroy(own);
    }
    ConsentAcceptRoutine(true);
}

// ---- result ------------------------------------------------------------------------------------

void TermsAndPrivacyPolicyFlow::ConsentAcceptRoutine(bool a_hasConsent) {
    engine::Log::Warning("[Tarnwick] consent service status at the result: " +
                         std::to_string(StatusValue()));
    SendFlowResultEvent(a_hasConsent);
}

void TermsAndPrivacyPolicyFlow::SendFlowResultEvent(bool a_hasConsent) {
    // Several paths can reach the end, for instance when the flow is started twice, but listeners
    // get only the first result. The flag is set before raising, so a handler that re-enters the
    // flow cannot cause a second one.
    if (m_resultRaised) {
        return;
    }
    m_resultRaised = true;
    e_onTermsAccepted.Raise(a_hasConsent);
}

// ---- helpers -----------------------------------------------------------------------------------

bool TermsAndPrivacyPolicyFlow::TarnwickTermsAcceptedFlag() const {
    const auto* store = GetRuntime().GetService<engine::PreferencesStore>();
    // Without a store, or without the key in it, the terms count as not accepted.
    return store != nullptr && store->GetInt(TermsAcceptedKey, 0) != 0;
}

void TermsAndPrivacyPolicyFlow::SetTarnwickTermsAcceptedFlag(bool accepted) {
    if (auto* store = GetRuntime().GetService<engine::PreferencesStore>()) {
        store->SetInt(TermsAcceptedKey, accepted ? 1 : 0);
        store->Save();
    }
}

bool TermsAndPrivacyPolicyFlow::ConsentGranted() const {
    const consentsvc::ConsentService* consent = Consent();
    // The choice counts only once the status is Obtained; without a service the answer is no.
    return consent != nullptr &&
           consent->GetConsentStatus() == consentsvc::ConsentStatus::Obtained &&
           consent->Choice() == consentsvc::ConsentChoice::Granted;
}

int TermsAndPrivacyPolicyFlow::StatusValue() const {
    const consentsvc::ConsentService* consent = Consent();
    // Used for log lines only; 0 also stands for having no service.
    return consent ? static_cast<int>(consent->GetConsentStatus()) : 0;
}

consentsvc::ConsentService* TermsAndPrivacyPolicyFlow::Consent() const {
    return consentsvc::ConsentService::Of(GetRuntime());
}

float TermsAndPrivacyPolicyFlow::RevenueWaitSeconds() const {
    const TarnwickCustomSettings* settings = TarnwickCustomSettings::For(GetRuntime());
    return settings ? settings->revenueWaitSeconds : kFallbackWaitSeconds;
}

float TermsAndPrivacyPolicyFlow::ConsentWaitSeconds() const {
    const TarnwickCustomSettings* settings = TarnwickCustomSettings::For(GetRuntime());
    return settings ? settings->consentWaitSeconds : kFallbackWaitSeconds;
}

void TermsAndPrivacyPolicyFlow::OnDestroy() {
    m_panelSubscription.Reset();
}

}  // namespace Tarnwick
