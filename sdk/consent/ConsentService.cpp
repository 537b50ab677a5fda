/*
 * Plays the part of a consent service: it answers information requests after a delay, shows forms
 * and remembers the player's choice. An update must succeed and set `infoKnown_` before either
 * form can open; then `LoadForm` waits, `OpenForm` creates the dialog, and `Answer` closes it and
 * stores the choice. Callers hear the outcome through `completions_`, which is run in the Update
 * phase only, so a completion is not called inside the request that passed it. The choice is kept
 * in memory and in the preferences store, which is read at most once.
 */
#include "sdk/consent/ConsentService.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Canvas.h"
#include "sdk/common/OverlayUi.h"
#include "sdk/consent/ConsentDialog.h"

namespace consentsvc {
namespace {

constexpr const char* kPrefix = "[Consent] ";

}  // namespace

ConsentService::ConsentService(engine::Runtime& runtime, ConsentSettings settings)
    : rt_(runtime), settings_(std::move(settings)) {}

ConsentService::~ConsentService() = default;

double ConsentService::Now() const {
    return rt_.Clock().UnscaledTimeAsDouble();
}

void ConsentService::Complete(ConsentCompletion done, std::optional<FormError> error) {
    if (error) {
        engine::Log::Warning(kPrefix + error->message);
    }
    // Due right now, yet it still waits for the next `RunDue`, so even an immediate refusal
    // reaches the caller after its own call has returned.
    completions_.Schedule(Now(), [done = std::move(done), error] {
        if (done) {
            done(error);
        }
    });
}

// [SECTION] status ---------------------------------------------------------------------------

ConsentStatus ConsentService::GetConsentStatus() const {
    const bool answered = Choice() != ConsentChoice::None;
    // Before an update the region is not consulted: a choice stored in an earlier run already
    // counts as obtained, and without one the status is unknown.
    if (!infoKnown_) {
        return answered ? ConsentStatus::Obtained : ConsentStatus::Unknown;
    }
    // The region outranks a stored choice, so an answer given earlier does not turn this into
    // Obtained.
    if (settings_.region == Region::ConsentNotRequired) {
        return ConsentStatus::NotRequired;
    }
    return answered ? ConsentStatus::Obtained : ConsentStatus::Required;
}

PrivacyOptionsRequirementStatus ConsentService::GetPrivacyOptionsRequirementStatus() const {
    // Unlike the consent status, this ignores a stored choice: players who have answered still
    // need the way back to change it.
    if (!infoKnown_) {
        return PrivacyOptionsRequirementStatus::Unknown;
    }
    return settings_.region == Region::ConsentRequired
               ? PrivacyOptionsRequirementStatus::Required
               : PrivacyOptionsRequirementStatus::NotRequired;
}

ConsentChoice ConsentService::Choice() const {
    // The store is read on first need rather than in the constructor.
    ReadStoredChoice();
    return choice_;
}

void ConsentService::RequestConsentInfoUpdate(ConsentCompletion done) {
    completions_.Schedule(Now() + settings_.updateDelay,
                          [this, done = std::move(done)] { FinishUpdate(done); });
}

void ConsentService::FinishUpdate(ConsentCompletion done) {
    std::optional<FormError> error;
    // With `updateFailures` at 2 the first two updates report an error and the third sets
    // `infoKnown_`. A failed update leaves the flag as it was.
    if (updateFailures_.NextFails(settings_.updateFailures)) {
        error = FormError{ConsentErrorCode::UpdateFailed, "the consent server did not answer"};
        engine::Log::Warning(kPrefix + error->message);
    } else {
        infoKnown_ = true;
    }
    // This already runs from the queue, so `done` can be called directly instead of going through
    // `Complete`.
    if (done) {
        done(error);
    }
}

// [SECTION] forms ----------------------------------------------------------------------------

void ConsentService::LoadAndShowConsentFormIfRequired(ConsentCompletion done) {
    // `formLoading_` covers the wait before the dialog exists and `dialog_` the time it is on
    // screen; together they allow one form at a time.
    if (formLoading_ || dialog_ != nullptr) {
        Complete(std::move(done), FormError{ConsentErrorCode::FormShowing,
                                            "a form is already on its way or on screen"});
    } else if (!infoKnown_) {
        Complete(std::move(done), FormError{ConsentErrorCode::NoConsentInfo,
                                            "request a consent information update first"});
    } else if (GetConsentStatus() != ConsentStatus::Required) {
        // With the choice already made or no consent needed, the request succeeds without a form.
        Complete(std::move(done), std::nullopt);
    } else {
        LoadForm(Form::Consent, std::move(done));
    }
}

void ConsentService::ShowPrivacyOptionsForm(ConsentCompletion done) {
    if (formLoading_ || dialog_ != nullptr) {
        // No separate test for missing information is needed below: the status is then Unknown,
        // which is not Required, and ends in the same NotRequired error.
        Complete(std::move(done), FormError{ConsentErrorCode::FormShowing,
                                            "a form is already on its way or on screen"});
    } else if (GetPrivacyOptionsRequirementStatus() != PrivacyOptionsRequirementStatus::Required) {
        Complete(std::move(done),
                 FormError{ConsentErrorCode::NotRequired, "privacy options are not required here"});
    } else {
        LoadForm(Form::PrivacyOptions, std::move(done));
    }
}

void ConsentService::LoadForm(Form form, ConsentCompletion done) {
    // Set at once, not when the delay ends, so a second request during the wait is refused.
    formLoading_ = true;
    completions_.Schedule(Now() + settings_.formLoadDelay, [this, form, done = std::move(done)] {
        // Cleared before `done` runs, so a completion that hears of a failure can ask for the form
        // again straight away.
        formLoading_ = false;
        // Both kinds of form draw on this one counter: with a limit of 1, a failed consent form
        // uses up the failure and the privacy form then loads.
        if (formLoadFailures_.NextFails(settings_.formLoadFailures)) {
            const FormError error{ConsentErrorCode::FormUnavailable,
                                  "the form could not be loaded"};
            engine::Log::Warning(kPrefix + error.message);
            if (done) {
                done(error);
            }
            return;
        }
        OpenForm(form, done);
    });
}

void ConsentService::OpenForm(Form form, ConsentCompletion done) {
    ConsentDialog::Texts texts{settings_.formTitle, settings_.formText};
    // The privacy form keeps the consent text and adds the current choice to it; with no choice
    // yet nothing is added.
    if (form == Form::PrivacyOptions) {
        texts.title = settings_.privacyTitle;
        const ConsentChoice current = Choice();
        texts.body += current == ConsentChoice::Granted ? "\n\nNow: you allow personalised ads."
                      : current == ConsentChoice::Denied
                          ? "\n\nNow: you do not allow personalised ads."
                          : "";
    }
    dialog_ = std::make_unique<ConsentDialog>(
        rt_, Canvas(), settings_, texts,
        [this, done](ConsentChoice choice) { Answer(choice, done); },
        [this] { OpenPrivacyPolicy(); });
}

void ConsentService::Answer(ConsentChoice choice, ConsentCompletion done) {
    // This runs inside the dialog's button press. The arguments were passed by value, so they
    // outlive the dialog, and with `dialog_` empty a new form may be requested from the
    // completion.
    dialog_.reset();
    // Closing without an answer stores nothing and still completes without error. An earlier
    // choice stays; with none, the status remains Required and the next request shows the form
    // again.
    if (choice != ConsentChoice::None) {
        StoreChoice(choice);
    }
    Complete(std::move(done), std::nullopt);
}

void ConsentService::OpenPrivacyPolicy() const {
    engine::Platform* platform = engine::Platform::Of(rt_);
    if (platform == nullptr) {
        engine::Log::Warning(std::string(kPrefix) + "no platform to open the privacy policy");
        return;
    }
    platform->OpenUrl(settings_.privacyPolicyUrl);
}

// [SECTION] storage --------------------------------------------------------------------------

engine::PreferencesStore* ConsentService::Store() const {
    return rt_.GetService<engine::PreferencesStore>();
}

void ConsentService::ReadStoredChoice() const {
    if (storedChoiceRead_) {
        return;
    }
    // Set before the lookups, so a missing store or key is not tried again and later calls use
    // `choice_` as it stands.
    storedChoiceRead_ = true;
    engine::PreferencesStore* store = Store();
    if (store == nullptr || !store->HasKey(kChoiceKey)) {
        return;
    }
    const int stored = store->GetInt(kChoiceKey, -1);
    // Only the two real answers are accepted before the cast; another number would give an enum
    // value the status code does not expect.
    if (stored == static_cast<int>(ConsentChoice::Granted) ||
        stored == static_cast<int>(ConsentChoice::Denied)) {
        choice_ = static_cast<ConsentChoice>(stored);
        return;
    }
    engine::Log::Error(std::string(kPrefix) + "the stored consent choice under '" + kChoiceKey +
                       "' is damaged and was dropped: the player will be asked again");
    store->DeleteKey(kChoiceKey);
}

void ConsentService::StoreChoice(ConsentChoice choice) {
    // Marks the store as read before the new choice is set. Without it, a first read after this
    // point could replace the new choice with the old stored one.
    ReadStoredChoice();
    // Memory comes first, so the choice counts for this run even when the store is missing or
    // saving fails.
    choice_ = choice;
    engine::PreferencesStore* store = Store();
    if (store == nullptr) {
        engine::Log::Error(std::string(kPrefix) +
                           "no preferences store: the consent choice holds for this run only");
        return;
    }
    store->SetInt(kChoiceKey, static_cast<int>(choice));
    if (!store->Save()) {
        engine::Log::Error(std::string(kPrefix) +
                           "the consent choice could not be saved: it holds for this run only");
    }
}

engine::Canvas& ConsentService::Canvas() {
    // Made when the first form opens and reused by later ones, since a dialog removes only its own
    // objects.
    if (!canvas_) {
        canvas_ = sdkcommon::OverlayUi(rt_).CreateCanvas(kCanvasName, kCanvasSortingOrder);
    }
    return *canvas_.Get();
}

// [SECTION] frame phase ----------------------------------------------------------------------

void ConsentService::OnPhase(engine::FramePhase phase) {
    if (phase == engine::FramePhase::Update) {
        completions_.RunDue(Now());
    }
}

}  // namespace consentsvc
