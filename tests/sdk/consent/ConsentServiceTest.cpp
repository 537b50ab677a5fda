// The consent service: regions, failing updates and form loads, the consent and privacy-options
// forms answered by taps through the real input path, and the choice kept across runs.
#include "sdk/consent/ConsentService.h"

#include <gtest/gtest.h>

#include "engine/headless/Harness.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/sdk/LogCapture.h"

namespace {

using consentsvc::ConsentChoice;
using consentsvc::ConsentErrorCode;
using consentsvc::ConsentService;
using consentsvc::ConsentStatus;
using consentsvc::FormError;
using consentsvc::PrivacyOptionsRequirementStatus;

// The full path of the dialog object, while kCard ends in a slash so that a child's name can be
// appended to it.
constexpr const char* kDialog = "ConsentCanvas/ConsentDialog";
constexpr const char* kCard = "ConsentCanvas/ConsentDialog/Card/";

// A harness with a consent service on it, set up as one run of the game. Options adjust the loaded
// settings, and harness can carry saved preferences over from an earlier ConsentWorld, which is
// how the tests play a restart.
struct ConsentWorld {
    explicit ConsentWorld(const std::string& options = "", engine::HarnessOptions harness = {})
        : h(std::move(harness)) {
        consentsvc::ConsentSettings settings = consentsvc::ConsentSettings::Load();
        // An empty result means the whole option string was accepted, so a mistyped option fails
        // the test here and not later in a puzzling way.
        EXPECT_EQ(settings.ApplyOptions(options), "");
        // Puts in a platform whose concrete type is known, so the cast holds and tests can read
        // the opened addresses through the pointer.
        platform = static_cast<engine::HeadlessPlatform*>(&h.Rt().SetService<engine::Platform>(
            std::make_unique<engine::HeadlessPlatform>(h.Rt())));
        service = &h.Rt().EmplaceService<ConsentService>(h.Rt(), settings);
    }

    /// Runs one request to its completion; the error it gave, or "none" when it gave none,
    /// or "pending" when it did not complete within `seconds`.
    std::string Await(const std::function<void(consentsvc::ConsentCompletion)>& request,
                      double seconds = 1.0) {
        std::string result = "pending";
        // True only while request is on the stack. It is cleared before the frames run, so a
        // completion that arrives synchronously fails the test even if its result is right.
        bool insideCall = true;
        request([&](const std::optional<FormError>& e) {
            EXPECT_FALSE(insideCall) << "completed inside the call";
            result = e ? "error:" + std::to_string(static_cast<int>(e->code)) : "none";
        });
        insideCall = false;
        h.RunSeconds(seconds);
        return result;
    }
    std::string Update() {
        return Await([&](auto done) { service->RequestConsentInfoUpdate(done); });
    }
    /// Starts the consent form; completes when answered.
    void OpenConsentForm() {
        // The result goes to a member and not to a local as in Await, because the form completes
        // only after a later tap, when this function has long returned.
        formResult = "pending";
        service->LoadAndShowConsentFormIfRequired([this](const std::optional<FormError>& e) {
            formResult = e ? "error:" + std::to_string(static_cast<int>(e->code)) : "none";
        });
        // Gives the form time to load and appear, so callers can look at the dialog or tap it
        // right away. A failed load has also reported its error by then.
        h.RunSeconds(0.5);
    }
    bool Tap(const std::string& button) { return h.TapObject(kCard + button); }
    // A dialog that was never built and one that is inactive both count as not shown.
    bool DialogShown() {
        engine::GameObject* o = h.Find(kDialog);
        return o != nullptr && o->ActiveInHierarchy();
    }

    // Declared before h, so messages logged while the harness is built or destroyed can still be
    // captured.
    sdktest::LogCapture logs;
    engine::Harness h;
    engine::HeadlessPlatform* platform = nullptr;
    ConsentService* service = nullptr;
    std::string formResult;
};

TEST(ConsentServiceTest, WhereConsentIsRequiredTheFormAsksAndTheAnswerIsKept) {
    struct Row {
        const char* button;
        ConsentChoice choice;
    };
    // Both answers lead to Obtained, since that status only says that the player has answered.
    // What was answered is told by Choice() alone.
    for (const Row& row :
         {Row{"Consent", ConsentChoice::Granted}, Row{"Decline", ConsentChoice::Denied}}) {
        SCOPED_TRACE(row.button);
        ConsentWorld w;
        EXPECT_EQ(w.service->GetConsentStatus(), ConsentStatus::Unknown);
        EXPECT_EQ(w.Update(), "none");
        EXPECT_EQ(w.service->GetConsentStatus(), ConsentStatus::Required);
        EXPECT_EQ(w.service->GetPrivacyOptionsRequirementStatus(),
                  PrivacyOptionsRequirementStatus::Required);

        w.OpenConsentForm();
        EXPECT_TRUE(w.DialogShown());
        EXPECT_EQ(w.formResult, "pending");
        EXPECT_EQ(w.h.TextOf(std::string(kCard) + "Title"), "Your privacy");
        ASSERT_TRUE(w.Tap(row.button));
        EXPECT_EQ(w.formResult, "none");
        EXPECT_FALSE(w.DialogShown());
        EXPECT_EQ(w.service->GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_EQ(w.service->Choice(), row.choice);
        // Saved at once: a restart knows the answer and shows no form.
        ConsentWorld next("", {.savedPreferences = w.h.SavedPreferences()});
        // Checked before any update: the status comes from the saved preferences and does not wait
        // for the consent information.
        EXPECT_EQ(next.service->GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_EQ(next.Update(), "none");
        EXPECT_EQ(next.service->GetConsentStatus(), ConsentStatus::Obtained);
        // Completes without an error and without a dialog, because an answer already exists.
        // Callers can make this call on every launch.
        EXPECT_EQ(next.Await([&](auto d) { next.service->LoadAndShowConsentFormIfRequired(d); }),
                  "none");
        EXPECT_FALSE(next.DialogShown());
        EXPECT_EQ(next.service->Choice(), row.choice);
    }
}

TEST(ConsentServiceTest, ClosingTheFormWithoutChoosingLeavesConsentRequiredAndStoresNothing) {
    ConsentWorld w;
    w.Update();
    w.OpenConsentForm();
    // Closing completes the request without an error, just as an answer does. Code that needs to
    // know whether the player chose has to look at the status or at Choice().
    ASSERT_TRUE(w.Tap("Close"));
    EXPECT_EQ(w.formResult, "none");
    EXPECT_FALSE(w.DialogShown());
    EXPECT_EQ(w.service->GetConsentStatus(), ConsentStatus::Required);
    EXPECT_EQ(w.service->Choice(), ConsentChoice::None);
    EXPECT_FALSE(w.h.Prefs().HasKey(ConsentService::kChoiceKey));
    w.OpenConsentForm();  // asked again
    EXPECT_TRUE(w.DialogShown());
}

TEST(ConsentServiceTest, WhereConsentIsNotRequiredNoFormIsShownAndPrivacyOptionsAreRefused) {
    ConsentWorld w("region=notRequired");
    EXPECT_EQ(w.Update(), "none");
    EXPECT_EQ(w.service->GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_EQ(w.service->GetPrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::NotRequired);
    // Having nothing to ask is a success for this call, whereas asking for the privacy options in
    // the same region is refused with NotRequired.
    EXPECT_EQ(w.Await([&](auto d) { w.service->LoadAndShowConsentFormIfRequired(d); }), "none");
    EXPECT_FALSE(w.DialogShown());
    EXPECT_EQ(w.Await([&](auto d) { w.service->ShowPrivacyOptionsForm(d); }),
              "error:" + std::to_string(static_cast<int>(ConsentErrorCode::NotRequired)));
    EXPECT_FALSE(w.DialogShown());
}

TEST(ConsentServiceTest, UpdatesAndFormLoadsFailAsOftenAsSet) {
    struct Row {
        const char* options;
        std::vector<std::string> updates;  // three attempts
    };
    const std::string failed =
        "error:" + std::to_string(static_cast<int>(ConsentErrorCode::UpdateFailed));
    // A positive count fails that many updates and then lets them pass: 2 gives failed, failed,
    // none. With -1 all three attempts fail.
    const Row rows[] = {
        {"", {"none", "none", "none"}},
        {"updateFailures=2", {failed, failed, "none"}},
        {"updateFailures=-1", {failed, failed, failed}},
        {"updateFailures=1,region=notRequired", {failed, "none", "none"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.options);
        ConsentWorld w(row.options);
        std::vector<std::string> seen;
        for (int i = 0; i < 3; ++i) {
            seen.push_back(w.Update());
            if (i == 0) {  // a failed update tells nothing about the region
                const bool failedFirst = row.updates[0] != "none";
                // Compares two truths in one line: the status is Unknown after the first attempt
                // exactly when that attempt failed. With updateFailures=1 it is Unknown, and with
                // no options it is already known.
                EXPECT_EQ(w.service->GetConsentStatus() == ConsentStatus::Unknown, failedFirst);
            }
        }
        EXPECT_EQ(seen, row.updates);
    }

    // One failing load: the first attempt reports FormUnavailable and shows nothing, and the
    // second shows the form. The failure does not use up the need to ask.
    ConsentWorld forms("formLoadFailures=1");
    forms.Update();
    forms.OpenConsentForm();
    EXPECT_EQ(forms.formResult,
              "error:" + std::to_string(static_cast<int>(ConsentErrorCode::FormUnavailable)));
    EXPECT_FALSE(forms.DialogShown());
    forms.OpenConsentForm();
    EXPECT_TRUE(forms.DialogShown());
}

TEST(ConsentServiceTest, AFormNeedsAnUpdateFirstAndOnlyOneFormAtATime) {
    ConsentWorld w;
    // Without an update the service does not know whether consent is required, so it refuses with
    // NoConsentInfo and does not guess.
    EXPECT_EQ(w.Await([&](auto d) { w.service->LoadAndShowConsentFormIfRequired(d); }),
              "error:" + std::to_string(static_cast<int>(ConsentErrorCode::NoConsentInfo)));
    w.Update();
    w.OpenConsentForm();
    // The second form is turned away with FormShowing while the first stays open. Its callback
    // must not be completed by this, hence the check for "pending" below.
    EXPECT_EQ(w.Await([&](auto d) { w.service->ShowPrivacyOptionsForm(d); }),
              "error:" + std::to_string(static_cast<int>(ConsentErrorCode::FormShowing)));
    EXPECT_TRUE(w.DialogShown());
    EXPECT_EQ(w.formResult, "pending");
}

TEST(ConsentServiceTest, ThePrivacyOptionsFormShowsTheChoiceAndChangesIt) {
    ConsentWorld w;
    w.Update();
    w.OpenConsentForm();
    ASSERT_TRUE(w.Tap("Consent"));

    // Await does not fit here: the form completes only when a button is tapped, so the callback
    // has to stay open across the steps below. The variable outlives all of them.
    std::string result = "pending";
    w.service->ShowPrivacyOptionsForm(
        [&](const std::optional<FormError>& e) { result = e ? "error" : "none"; });
    w.h.RunSeconds(0.5);
    EXPECT_EQ(w.h.TextOf(std::string(kCard) + "Title"), "Privacy options");
    EXPECT_NE(w.h.TextOf(std::string(kCard) + "Text").find("Now: you allow personalised ads."),
              std::string::npos);
    ASSERT_TRUE(w.Tap("Decline"));
    EXPECT_EQ(result, "none");
    EXPECT_EQ(w.service->Choice(), ConsentChoice::Denied);
    // Looks at the saved preferences, not only at the service, so the changed answer is known to
    // survive a restart. The choice is stored as an integer.
    EXPECT_EQ(w.h.SavedPreferences().at(ConsentService::kChoiceKey),
              engine::PreferenceValue(static_cast<int>(ConsentChoice::Denied)));
}

TEST(ConsentServiceTest, ThePrivacyPolicyLinkOpensItsAddressAndIsAbsentWithoutOne) {
    ConsentWorld with("privacyPolicyUrl=https://rushline.example/privacy.html");
    with.Update();
    with.OpenConsentForm();
    ASSERT_TRUE(with.Tap("PrivacyPolicy"));
    EXPECT_EQ(with.platform->OpenedUrls(),
              std::vector<std::string>{"https://rushline.example/privacy.html"});
    EXPECT_TRUE(with.DialogShown());  // still to be answered

    ConsentWorld without;
    without.Update();
    without.OpenConsentForm();
    // Without an address the link object is not created at all, so there is no dead button to tap.
    EXPECT_EQ(without.h.Find(std::string(kCard) + "PrivacyPolicy"), nullptr);
}

TEST(ConsentServiceTest, TheDialogTakesEveryTouchSoTheGameBelowIsNotPressed) {
    ConsentWorld w;
    engine::GameObject* gameCanvas = w.h.Rt().CreateObject("GameCanvas");
    // Even a game canvas with a sorting order of 100 has to end up below the consent dialog.
    gameCanvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
    engine::GameObject* play = w.h.Rt().CreateObject("Play", gameCanvas);
    // Large enough to reach under both the card and the backdrop, so either tap below would press
    // it if the dialog let touches through.
    play->AddComponent<engine::RectTransform>()->sizeDelta = {1000.0f, 1800.0f};
    play->AddComponent<engine::Image>();
    int clicks = 0;
    play->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    w.Update();
    w.OpenConsentForm();
    w.h.Tap({540.0f, 1800.0f});  // on the backdrop, above the card
    // A true result does not mean that the button was pressed: the tap is made at the button's
    // place, and the dialog above takes it, so clicks stays 0.
    ASSERT_TRUE(w.h.TapObject("GameCanvas/Play"));
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(w.Tap("Consent"));
    ASSERT_TRUE(w.h.TapObject("GameCanvas/Play"));
    // Exactly 1: only the tap after the dialog closed counts, and the two swallowed earlier are
    // not delivered late.
    EXPECT_EQ(clicks, 1);
}

TEST(ConsentServiceTest, ADamagedStoredChoiceIsReportedAsAnErrorAndThePlayerIsAskedAgain) {
    // Two kinds of damage: an integer that is no known choice, and a value of the wrong type.
    for (const engine::PreferenceValue& damaged :
         {engine::PreferenceValue(7), engine::PreferenceValue(std::string("yes"))}) {
        ConsentWorld w("", {.savedPreferences = {{ConsentService::kChoiceKey, damaged}}});
        engine::Log::SetEnabled(false);  // the player's build: errors still pass
        EXPECT_EQ(w.Update(), "none");
        EXPECT_EQ(w.service->GetConsentStatus(), ConsentStatus::Required);
        // The switch is static and shared by the whole process, so it is turned back on before the
        // next round and later tests.
        engine::Log::SetEnabled(true);
        EXPECT_EQ(w.logs.Count(engine::LogLevel::Error, "stored consent choice"), 1);
        // The damaged value is removed, so the next start finds no answer instead of reporting the
        // same error again.
        EXPECT_FALSE(w.h.Prefs().HasKey(ConsentService::kChoiceKey));
    }
}

TEST(ConsentServiceTest, TheOptionStringIsCheckedAndTheShippedFileAsksForConsent) {
    consentsvc::ConsentSettings settings = consentsvc::ConsentSettings::Load();
    EXPECT_EQ(settings.region, consentsvc::Region::ConsentRequired);
    EXPECT_EQ(settings.updateFailures, 0);
    EXPECT_NE(settings.ApplyOptions("region=mars")
                  .find("'region' expects one of required, "
                        "notRequired"),
              std::string::npos);
    EXPECT_EQ(settings.region, consentsvc::Region::ConsentRequired);
    // Options are applied all or none. updateFailures=2 is valid and comes first, but the bad
    // formLoadFailures refuses the whole string, so updateFailures is still 0 below.
    EXPECT_NE(settings.ApplyOptions("updateFailures=2,formLoadFailures=x").find("formLoadFailures"),
              std::string::npos);
    EXPECT_EQ(settings.updateFailures, 0);
    EXPECT_EQ(settings.ApplyOptions("region=notRequired,updateFailures=2"), "");
    EXPECT_EQ(settings.region, consentsvc::Region::ConsentNotRequired);
    EXPECT_EQ(settings.updateFailures, 2);
}

}  // namespace
