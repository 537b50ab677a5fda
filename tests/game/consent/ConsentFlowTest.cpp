// The consent flow on our consent service, answered through the screen: each region reaching
// readiness with the consent the player actually gave, our own terms panel once per install,
// the waits that are bounded so the game always starts, and the privacy-settings button.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/consent/TermsPanelTemplate.h"
#include "game/consent/UIPrivacySettingsButton.h"
#include "game/consent/UITermsPanel.h"
#include "sdk/common/OverlayPalette.h"
#include "sdk/common/OverlayUi.h"
#include "tests/game/ads/TarnwickWorld.h"

namespace tarnwick_test {
namespace {

using sdk::revenue::ConsentKind;
using sdk::revenue::ConsentStatus;
using Tarnwick::TermsAndPrivacyPolicyFlow;

// This is where the panel sits when no scene canvas exists and it brings its own. With a scene
// canvas the same panel is found under LoadingCanvas instead, so these two paths hold only for
// worlds without one.
constexpr const char* kOwnPanel = "TermsPanelCanvas/TermsPanel";
constexpr const char* kAccept = "TermsPanelCanvas/TermsPanel/Card/Accept";

// Readiness is read from a static call, so this function takes no world and can be handed to
// RunUntil as it is.
bool Ready() {
    return AdsManager::Ready();
}

// The default of -1 separates a key that was never written from a stored 1, so a check for -1
// proves that the flow left the flag alone.
int StoredTermsFlag(TarnwickWorld& w) {
    return w.Prefs().GetInt(TermsAndPrivacyPolicyFlow::TermsAcceptedKey, -1);
}

TEST(ConsentFlowTest, WhereConsentIsRequiredTheFormDecidesAndTheGameGoesOnEitherWay) {
    struct Row {
        const char* button;
        bool consent;
    };
    // Closing the form without choosing counts as a refusal: readiness still comes, but without
    // consent.
    const Row rows[] = {{kConsentButton, true}, {kDeclineButton, false}, {kConsentClose, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        // Each answer gets a new world with no saved preferences, because a choice kept from one
        // row could settle the next one without a form.
        TarnwickWorld w;
        w.AnswerConsentForm(row.button);
        ASSERT_TRUE(w.RunUntil(Ready, 2.0));
        EXPECT_EQ(w.network->HasUserConsent(), row.consent);
        EXPECT_EQ(w.h.Find("TermsPanel"), nullptr);
        // An answer on the service's form does not count as accepting our terms, so the flag stays
        // unwritten even for the consent row.
        EXPECT_EQ(StoredTermsFlag(w), -1);
        // Where privacy options are required the player's choice there stands: nothing is set.
        EXPECT_EQ(w.sdks.revenue->Consent(ConsentKind::AdStorage), std::nullopt);
    }
}

TEST(ConsentFlowTest, WhereConsentIsNotRequiredOurTermsAreAcceptedOncePerInstall) {
    // Declared outside the block so that the preferences outlive the first world, which is
    // destroyed before the second one is built.
    engine::PreferenceTable saved;
    {
        TarnwickWorld first(WorldOptions().Consent("region=notRequired"));
        // The panel has to be on screen before the long wait below, otherwise a late panel could
        // pass for a flow that holds the game back.
        ASSERT_TRUE(first.RunUntil([&] { return first.OnScreen(kOwnPanel); }, 3.0));
        first.h.RunSeconds(20.0);
        EXPECT_FALSE(Ready());  // nothing starts before the player accepts
        ASSERT_TRUE(first.h.TapObject(kAccept));
        ASSERT_TRUE(first.RunUntil(Ready, 1.0));
        EXPECT_EQ(StoredTermsFlag(first), 1);
        EXPECT_TRUE(first.network->HasUserConsent());
        for (ConsentKind kind :
             {ConsentKind::AdStorage, ConsentKind::AdPersonalization, ConsentKind::AdUserData}) {
            EXPECT_EQ(first.sdks.revenue->Consent(kind), ConsentStatus::Granted);
        }
        // Accepting our terms grants the three advertising kinds only; analytics storage is never
        // set, which nullopt shows.
        EXPECT_EQ(first.sdks.revenue->Consent(ConsentKind::AnalyticsStorage), std::nullopt);
        // The removal gets two frames to complete. After that both the panel and the canvas made
        // for it must be gone, not merely hidden.
        first.h.RunFrames(2);
        EXPECT_EQ(first.h.Find("TermsPanel"), nullptr);
        EXPECT_EQ(first.h.Find("TermsPanelCanvas"), nullptr);
        // Taken last, so that the copy already holds the accepted flag which the second run
        // depends on.
        saved = first.h.SavedPreferences();
    }
    TarnwickWorld second(WorldOptions().Consent("region=notRequired").Saved(saved));
    // Nothing is tapped in this run: the stored flag alone must bring readiness and consent.
    ASSERT_TRUE(second.RunUntil(Ready, 1.5)) << "right after the consent check";
    EXPECT_EQ(second.h.Find("TermsPanel"), nullptr);
    EXPECT_TRUE(second.network->HasUserConsent());
}

TEST(ConsentFlowTest, AFailingConsentServiceLeadsToOurTerms) {
    // The service can fail at two points, the update of the consent information and the loading of
    // the form. Both must end at our panel, since no earlier choice is stored here.
    for (const char* options : {"updateFailures=-1", "formLoadFailures=-1"}) {
        SCOPED_TRACE(options);
        TarnwickWorld w(WorldOptions().Consent(options));
        ASSERT_TRUE(w.RunUntil([&] { return w.OnScreen(kOwnPanel); }, 3.0));
        EXPECT_FALSE(Ready());
        ASSERT_TRUE(w.h.TapObject(kAccept));
        EXPECT_TRUE(w.RunUntil(Ready, 1.0));
        EXPECT_TRUE(w.network->HasUserConsent());
    }
}

TEST(ConsentFlowTest, APlayerWhoNeverAcceptsStaysBeforeTheGame) {
    TarnwickWorld w(WorldOptions().Consent("region=notRequired"));
    w.h.RunSeconds(180.0);
    EXPECT_FALSE(Ready());
    EXPECT_TRUE(w.OnScreen(kOwnPanel));
    // The flow has not reported a result either, so nothing that waits for one can have moved on.
    EXPECT_FALSE(w.flow->ResultRaised());
}

// With the service failing, a stored choice replaces both the form and our panel. Choice 1 gives
// consent and also writes the terms flag as 1; choice 2 gives readiness without consent and leaves
// the flag unwritten at -1.
TEST(ConsentFlowTest, AChoiceMadeInAnEarlierRunSettlesItWhenTheServiceFailsNow) {
    struct Row {
        int choice;  // as the consent service stores it
        bool consent;
        int termsFlag;
    };
    for (const Row row : {Row{1, true, 1}, Row{2, false, -1}}) {
        SCOPED_TRACE(row.choice);
        engine::PreferenceTable saved;
        // Seeded under the service's own key before the world is built, as if an earlier run had
        // left it there.
        saved[consentsvc::ConsentService::kChoiceKey] = row.choice;
        TarnwickWorld w(WorldOptions().Consent("updateFailures=-1").Saved(saved));
        ASSERT_TRUE(w.RunUntil(Ready, 2.0));
        EXPECT_EQ(w.h.Find("TermsPanel"), nullptr);
        EXPECT_EQ(w.network->HasUserConsent(), row.consent);
        EXPECT_EQ(StoredTermsFlag(w), row.termsFlag);
    }
}

// ---- waits that end --------------------------------------------------------------------------

void ShortWaits(Tarnwick::TarnwickCustomSettings& s) {
    // The two waits differ so that the logged seconds tell which one ran out: 2 s for revenue
    // analytics, 3 s for the consent service.
    s.revenueWaitSeconds = 2.0f;
    s.consentWaitSeconds = 3.0f;
}

TEST(ConsentFlowTest, AConsentServiceThatNeverAnswersIsLeftAfterItsWait) {
    // A delay of 3600 s far outlasts the test, so only the 3 s wait can move the flow on, whether
    // the update or the form load hangs.
    for (const char* options : {"updateDelay=3600", "formLoadDelay=3600"}) {
        SCOPED_TRACE(options);
        TarnwickWorld w(WorldOptions().Consent(options).Tune(ShortWaits));
        // At 2.5 s the 3 s wait is still running, so the panel must not be up yet. The next step
        // allows 3 s more, up to 5.5 s in all.
        w.h.RunSeconds(2.5);
        EXPECT_FALSE(w.OnScreen(kOwnPanel));
        ASSERT_TRUE(w.RunUntil([&] { return w.OnScreen(kOwnPanel); }, 3.0));
        EXPECT_EQ(w.logs.Count(engine::LogLevel::Error, "did not answer within 3 s"), 1);
        ASSERT_TRUE(w.h.TapObject(kAccept));
        EXPECT_TRUE(w.RunUntil(Ready, 1.0));
    }
}

TEST(ConsentFlowTest, APlayerTakingTheirTimeOverTheFormIsNotHurried) {
    TarnwickWorld w(WorldOptions().Tune(ShortWaits));
    ASSERT_TRUE(w.RunUntil([&] { return w.OnScreen(kConsentButton); }, 5.0));
    // Ten times the 3 s consent wait. The wait covers the service's silence, not the player's, so
    // a form already on screen stays and our panel does not replace it.
    w.h.RunSeconds(30.0);
    EXPECT_TRUE(w.OnScreen(kConsentButton));
    EXPECT_FALSE(w.OnScreen(kOwnPanel));
    ASSERT_TRUE(w.h.TapObject(kConsentButton));
    ASSERT_TRUE(w.RunUntil(Ready, 1.0));
    EXPECT_TRUE(w.network->HasUserConsent());
}

TEST(ConsentFlowTest, ARevenueServiceThatNeverStartsIsLeftAfterItsWait) {
    WorldOptions options = WorldOptions().Tune(ShortWaits);
    options.revenueDependency = sdk::revenue::DependencyStatus::Missing;
    TarnwickWorld w(options);
    // Just short of the 2 s revenue wait. The form is still absent, which shows that the flow
    // waits for revenue analytics before it asks for consent.
    w.h.RunSeconds(1.9);
    EXPECT_FALSE(w.OnScreen(kConsentButton));
    w.AnswerConsentForm();
    ASSERT_TRUE(w.RunUntil(Ready, 2.0));
    // The timeout and the missing dependency are logged separately, the first as a warning and the
    // second as an error, once each.
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Warning, "revenue analytics did not start within 2 s"),
              1);
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Error, "could not resolve all dependencies: missing"),
              1);
}

TEST(ConsentFlowTest, WithoutAConsentServiceOurTermsAsk) {
    WorldOptions options;
    // With no service at all there is no form to wait for, so the panel is expected within 3 s
    // under the default waits.
    options.withConsentService = false;
    TarnwickWorld w(options);
    ASSERT_TRUE(w.RunUntil([&] { return w.OnScreen(kOwnPanel); }, 3.0));
    ASSERT_TRUE(w.h.TapObject(kAccept));
    EXPECT_TRUE(w.RunUntil(Ready, 1.0));
}

// ---- the terms panel ---------------------------------------------------------------------------

engine::Canvas* GameCanvas(TarnwickWorld& w) {
    engine::GameObject* root = w.h.Rt().CreateObject("LoadingCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    const sdkcommon::OverlayUi ui(w.h.Rt());
    // The background and the caption take sibling indexes 0 and 1, so a panel added last gets
    // index 2. Another child here would change the index checked below.
    ui.Panel(root, "Background", sdkcommon::RectPlacement::Stretch(),
             sdkcommon::OverlayPalette::kNight);
    ui.Text(root, "Caption", sdkcommon::RectPlacement::Stretch(), "Loading", 60.0f,
            sdkcommon::OverlayPalette::kLight);
    return canvas;
}

TEST(ConsentFlowTest, ThePanelGoesOnTopOfTheSceneCanvasOrTheOneTheSceneNames) {
    {
        TarnwickWorld w(WorldOptions().Consent("region=notRequired"));
        // Added before the first frame is run, so the canvas is already in the scene when the flow
        // looks for a place for its panel.
        GameCanvas(w);
        ASSERT_TRUE(w.RunUntil([&] { return w.OnScreen("LoadingCanvas/TermsPanel"); }, 3.0));
        engine::GameObject* panel = w.h.Find("LoadingCanvas/TermsPanel");
        EXPECT_EQ(panel->SiblingIndex(), 2);  // drawn above the background and the caption
        ASSERT_TRUE(w.h.TapObject("LoadingCanvas/TermsPanel/Card/Accept"));
        EXPECT_TRUE(w.RunUntil(Ready, 1.0));
    }
    {
        TarnwickWorld w(WorldOptions().Consent("region=notRequired"));
        engine::Canvas* canvas = GameCanvas(w);
        const sdkcommon::OverlayUi ui(w.h.Rt());
        engine::RectTransform* slot =
            ui.Rect(&canvas->GetGameObject(), "TermsSlot", sdkcommon::RectPlacement::Stretch());
        // A parent named on the flow wins over the canvas found in the scene: the panel lands
        // under TermsSlot, not directly under LoadingCanvas. It has to be set before the flow
        // shows the panel.
        w.flow->m_termsPanelParentCanvas = slot;
        ASSERT_TRUE(
            w.RunUntil([&] { return w.OnScreen("LoadingCanvas/TermsSlot/TermsPanel"); }, 3.0));
    }
}

TEST(ConsentFlowTest, ThePrivacyButtonsOpenTheLinkAndNothingWithoutOne) {
    struct Row {
        const char* link;
        std::vector<std::string> opened;
    };
    // Both buttons open the same link, so two taps give two entries. With an empty link the taps
    // still land but nothing is opened.
    const Row rows[] = {{"privacy.html", {"privacy.html", "privacy.html"}}, {"", {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        TarnwickWorld w(
            WorldOptions()
                .Consent("region=notRequired")
                .Tune([&](Tarnwick::TarnwickCustomSettings& s) { s.termsPrivacyLink = row.link; }));
        ASSERT_TRUE(w.RunUntil([&] { return w.OnScreen(kOwnPanel); }, 3.0));
        ASSERT_TRUE(w.h.TapObject("TermsPanelCanvas/TermsPanel/Card/Privacy"));
        ASSERT_TRUE(w.h.TapObject("TermsPanelCanvas/TermsPanel/Card/Terms"));
        EXPECT_EQ(w.platform->OpenedUrls(), row.opened);
        // Reading the documents is not accepting them: the panel stays and the game keeps waiting.
        EXPECT_TRUE(w.OnScreen(kOwnPanel));
        EXPECT_FALSE(Ready());
    }
}

TEST(ConsentFlowTest, ADestroyedPanelLeavesNoListenersOnItsButtons) {
    engine::Harness h;
    Tarnwick::UITermsPanel* original = Tarnwick::TermsPanelTemplate::Build(h.Rt(), "");
    // The copy must have its button reference pointing into itself; if it still pointed at the
    // original, the listeners would sit on the wrong button.
    engine::GameObject* copy = h.Rt().Instantiate(original->GetGameObject());
    auto* panel = copy->GetComponent<Tarnwick::UITermsPanel>();
    engine::Button* accept = panel->AcceptButton.Get();
    ASSERT_NE(accept, nullptr);
    EXPECT_NE(accept, original->AcceptButton.Get());  // the copy's own button
    // The panel's own listener, and the kit's press feedback.
    EXPECT_EQ(accept->onClick.ListenerCount(), 2u);
    int accepted = 0;
    engine::Subscription watch = panel->e_onAcceptResult.Subscribe([&] { ++accepted; });
    // Called directly instead of through a tap, so it runs outside a frame. The accept event must
    // still reach its subscriber exactly once.
    panel->OnAcceptClick();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(accept->onClick.ListenerCount(), 0u);  // hidden: destroyed at once outside a frame
}

// ---- the privacy-settings button ---------------------------------------------------------------

TEST(ConsentFlowTest, ThePrivacySettingsButtonShowsOnlyWherePrivacyOptionsAreRequired) {
    struct Row {
        const char* consent;
        bool shown;
    };
    for (const Row row : {Row{"region=required", true}, Row{"region=notRequired", false}}) {
        SCOPED_TRACE(row.consent);
        TarnwickWorld w(WorldOptions().Consent(row.consent));
        w.RunUntil([&] { return w.OnScreen(kConsentButton) || w.OnScreen(kOwnPanel); }, 3.0);
        // The region decides which screen came up, the service's form or our panel, and either one
        // is accepted to reach readiness.
        ASSERT_TRUE(w.h.TapObject(w.OnScreen(kConsentButton) ? kConsentButton : kAccept));
        ASSERT_TRUE(w.RunUntil(Ready, 1.0));
        const sdkcommon::OverlayUi ui(w.h.Rt());
        // The popup is built only after readiness, when it is already settled whether privacy
        // options are required.
        engine::Canvas* canvas = ui.CreateCanvas("SettingsPopup", 10);
        engine::Button* button = ui.Button(
            &canvas->GetGameObject(), "Privacy",
            sdkcommon::RectPlacement::At({0.5f, 0.5f}, {}, {500.0f, 140.0f}), "Privacy settings",
            40.0f, sdkcommon::OverlayPalette::kSecondary, sdkcommon::OverlayPalette::kInk);
        button->GetGameObject().AddComponent<Tarnwick::UIPrivacySettingsButton>();
        // The component gets one frame to show or hide its object before the check.
        w.h.RunFrames(1);
        EXPECT_EQ(w.OnScreen("SettingsPopup/Privacy"), row.shown);
        if (row.shown) {
            ASSERT_TRUE(w.h.TapObject("SettingsPopup/Privacy"));
            // The tap must bring the service's form back, not just register as a click.
            EXPECT_TRUE(w.RunUntil([&] { return w.consent->IsFormShowing(); }, 2.0));
        }
    }
}

TEST(ConsentFlowTest, PrivacyOptionsWhereNoneAreRequiredLogTheError) {
    TarnwickWorld w(WorldOptions().Consent("region=notRequired"));
    ASSERT_TRUE(w.RunUntil([&] { return w.OnScreen(kOwnPanel); }, 3.0));
    AdsManager::ShowCMPFlow();  // not ready yet: nothing
    ASSERT_TRUE(w.h.TapObject(kAccept));
    ASSERT_TRUE(w.RunUntil(Ready, 1.0));
    AdsManager::ShowCMPFlow();
    w.h.RunFrames(2);
    // A count of one after two calls shows that the call made before readiness logged nothing. The
    // text is matched exactly as it is logged, spelling included.
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Error, "OnPrivacyOptionsFormDissmissed error: "), 1);
}

}  // namespace
}  // namespace tarnwick_test
