// ConsentService — our own consent-management service: whether the player's region needs
// consent to personalised ads, the consent form that asks, and the privacy-options form that
// lets the player change the answer later.
//
// What it is for: the game's consent flow talks to it as it would to an outside consent SDK.
// `RequestConsentInfoUpdate` asks where the player is (the region is a setting); after its
// completion the consent status is NotRequired, Required or Obtained (a choice was made, in this
// run or an earlier one), and the privacy options are Required exactly where consent is.
// `LoadAndShowConsentFormIfRequired` shows the consent form when the status is Required and
// completes when the player has answered; a player who closes the form without choosing leaves
// the status Required. `ShowPrivacyOptionsForm` shows the same form with the current choice.
// Install it as a runtime service (`rt.EmplaceService<consentsvc::ConsentService>(rt,
// ConsentSettings::Load())`) and find it with `Of`.
//
// Storage: the choice is kept in the runtime's preferences store under kChoiceKey and saved at
// once, so it survives a restart. A damaged stored choice is reported as an error and the
// player is asked again.
//
// Frame phase: Update, before the game's components: completions that are due run. The form's
// buttons answer in the Input phase; its completion follows in the same frame's Update phase.
// What it never does: complete inside the call that asked, read the wall clock, know the game,
// or draw anything but its own canvas "ConsentCanvas" (above the ad network's).
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "sdk/common/DeferredCalls.h"
#include "sdk/common/FailureCounter.h"
#include "sdk/consent/ConsentSettings.h"
#include "sdk/consent/ConsentTypes.h"

namespace engine {
class Canvas;
class PreferencesStore;
}  // namespace engine

namespace consentsvc {

class ConsentDialog;

class ConsentService final : public engine::FrameSystem {
public:
    static constexpr int kCanvasSortingOrder = 30100;
    static constexpr const char* kCanvasName = "ConsentCanvas";
    static constexpr const char* kChoiceKey = "ConsentService.Choice";

    ConsentService(engine::Runtime& runtime, ConsentSettings settings);
    ~ConsentService() override;
    ConsentService(const ConsentService&) = delete;
    ConsentService& operator=(const ConsentService&) = delete;

    /// The runtime's consent service, or nullptr when the app installed none.
    static ConsentService* Of(const engine::Runtime& runtime) {
        return runtime.GetService<ConsentService>();
    }
    const ConsentSettings& Settings() const { return settings_; }

    /// Asks the consent server about the player's region; completes after the update delay.
    void RequestConsentInfoUpdate(ConsentCompletion done);
    ConsentStatus GetConsentStatus() const;
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const;
    /// The player's answer, kept across runs; None until they answered.
    ConsentChoice Choice() const;

    /// Loads and shows the consent form when the status is Required; completes when it is
    /// answered or closed, at once (next frame) when no form is needed, or with an error.
    void LoadAndShowConsentFormIfRequired(ConsentCompletion done);
    /// Shows the privacy-options form where privacy options are required; completes when it is
    /// answered or closed, or with an error.
    void ShowPrivacyOptionsForm(ConsentCompletion done);
    bool IsFormShowing() const { return dialog_ != nullptr; }

    void OnPhase(engine::FramePhase phase) override;

private:
    enum class Form { Consent, PrivacyOptions };

    double Now() const;
    /// Runs `done` in the next Update phase (this frame's when called before it).
    void Complete(ConsentCompletion done, std::optional<FormError> error);
    void FinishUpdate(ConsentCompletion done);
    void LoadForm(Form form, ConsentCompletion done);
    void OpenForm(Form form, ConsentCompletion done);
    void Answer(ConsentChoice choice, ConsentCompletion done);
    void OpenPrivacyPolicy() const;
    void ReadStoredChoice() const;
    void StoreChoice(ConsentChoice choice);
    engine::PreferencesStore* Store() const;
    engine::Canvas& Canvas();

    engine::Runtime& rt_;
    ConsentSettings settings_;
    sdkcommon::DeferredCalls completions_;
    mutable bool storedChoiceRead_ = false;
    mutable ConsentChoice choice_ = ConsentChoice::None;
    bool infoKnown_ = false;  // an information update succeeded in this run
    sdkcommon::FailureCounter updateFailures_;
    sdkcommon::FailureCounter formLoadFailures_;
    bool formLoading_ = false;
    engine::Ref<engine::Canvas> canvas_;
    std::unique_ptr<ConsentDialog> dialog_;
};

}  // namespace consentsvc
