// The two sample controls tapped through the screen, and the settings file they all read.
#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdButton.h"
#include "game/ads/InterstitialButton.h"
#include "sdk/common/OverlayPalette.h"
#include "sdk/common/OverlayUi.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/game/ads/TarnwickWorld.h"

namespace tarnwick_test {
namespace {

/// A game canvas with one button at the middle of the screen carrying the control `T`.
template <class T>
engine::Button* ControlButton(TarnwickWorld& w) {
    // The control hangs on a real canvas and button so that the tests reach it by tapping the
    // screen at the object path GameCanvas/Control, the way a player would.
    const sdkcommon::OverlayUi ui(w.h.Rt());
    engine::Canvas* canvas = ui.CreateCanvas("GameCanvas", 0);
    engine::Button* button =
        ui.Button(&canvas->GetGameObject(), "Control",
                  sdkcommon::RectPlacement::At({0.5f, 0.5f}, {}, {400.0f, 160.0f}), "Ad", 40.0f,
                  sdkcommon::OverlayPalette::kPrimary, sdkcommon::OverlayPalette::kLight);
    button->GetGameObject().AddComponent<T>();
    // The control needs a frame to start before it is tapped; in that same frame a control with no
    // Button beside it logs its error, as AControlWithoutAButtonSaysSo expects.
    w.h.RunFrames(1);
    return button;
}

// The button is off from the tap until the reward, not until the card is closed: with a countdown
// of 2 seconds it comes back while the card still waits on the screen.
TEST(AdControlsTest, TheRewardedButtonWaitsForTheAdAndLogsTheReward) {
    TarnwickWorld w(WorldOptions().Ads("rewarded.duration=2"));
    w.StartReady();
    engine::Button* button = ControlButton<Tarnwick::AdButton>(w);
    ASSERT_TRUE(w.h.TapObject("GameCanvas/Control"));
    EXPECT_FALSE(button->Interactable());
    EXPECT_TRUE(w.OnScreen(kCard));
    ASSERT_TRUE(w.RunUntil([&] { return button->Interactable(); }, 5.0));
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "[Tarnwick] Give reward to user!"), 1);
    // Closing after the reward must not be taken for an early close, so the message about closing
    // before the end is expected zero times.
    w.CloseCard();
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "User closed rewarded ad before"), 0);
}

// With a fill rate of 0 no rewarded ad loads, so the request fails during the tap. The button is
// checked with no extra frames run, because a refused request must not leave it switched off.
TEST(AdControlsTest, TheRewardedButtonComesBackAtOnceWhenNoAdIsLoaded) {
    TarnwickWorld w(WorldOptions().Ads("rewarded.fillRate=0"));
    w.AnswerConsentForm();
    engine::Button* button = ControlButton<Tarnwick::AdButton>(w);
    ASSERT_TRUE(w.h.TapObject("GameCanvas/Control"));
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "[Tarnwick] Ad has not been loaded yet"), 1);
}

TEST(AdControlsTest, TheInterstitialButtonSaysHowLongTheCooldownStillRuns) {
    Tarnwick::ICDData policy;
    // A cooldown of 600 seconds is far longer than the test runs, so the second tap is bound to
    // fall inside it.
    policy.cooldownBetween = 600;
    TarnwickWorld w(WorldOptions().Policy(policy));
    w.StartReady();
    engine::Button* button = ControlButton<Tarnwick::InterstitialButton>(w);
    ASSERT_TRUE(w.h.TapObject("GameCanvas/Control"));
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "[Tarnwick] Inter was shown"), 1);
    EXPECT_FALSE(button->Interactable());
    w.CloseCard();
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Info, "User dismissed the interstitial ad"), 1);

    w.h.RunSeconds(2.0);
    ASSERT_TRUE(w.h.TapObject("GameCanvas/Control"));
    EXPECT_TRUE(button->Interactable());
    // The text stops after "59" on purpose: about 2 of the 600 seconds have passed, so some 598
    // are left, and the match holds for any remainder from 590 to 599 however many frames the taps
    // took.
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Info,
                           "[Tarnwick] Cooldown for ad has not finished! Can show inter in 59"),
              1);
}

TEST(AdControlsTest, AControlWithoutAButtonSaysSo) {
    TarnwickWorld w;
    w.h.Rt().CreateObject("Bare")->AddComponent<Tarnwick::AdButton>();
    w.h.RunFrames(1);
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Error, "[Tarnwick] Please add a Button component!"),
              1);
}

// ---- the settings file -----------------------------------------------------------------------

TEST(TarnwickSettingsTest, TheShippedFileHoldsTheKeysTheServicesExpect) {
    const Tarnwick::TarnwickCustomSettings s = Tarnwick::TarnwickCustomSettings::Load();
    const adnet::AdNetworkSettings network = adnet::AdNetworkSettings::Load();
    // The app key is kept in both settings, so a change to one of them alone fails here.
    EXPECT_EQ(s.mediationAppKey, network.appKey);
    // Each ad unit the game asks for must be one the network knows; the trace names the id that is
    // not found.
    for (const std::string& id : {s.RewardedID, s.InterstitialID, s.BannerID}) {
        SCOPED_TRACE(id);
        EXPECT_NE(network.FindUnit(id), nullptr);
    }
    // Only the lengths of the two keys are fixed here, 22 and 4 characters, so another key of the
    // same length passes.
    EXPECT_EQ(s.ATTRIBUTION_SDK_KEY.size(), 22u);
    EXPECT_EQ(s.AF_ENCRKEY.size(), 4u);
    EXPECT_TRUE(s.displayBannersOnLoad);
}

TEST(TarnwickSettingsTest, AFaultyFileIsRefusedNamingTheField) {
    const nlohmann::json shipped =
        engine::Assets::LoadJson(Tarnwick::TarnwickCustomSettings::kAssetName);
    // The field is both the member that is damaged and the name the error must report.
    struct Row {
        const char* field;
        nlohmann::json value;  // null: the member is removed
    };
    const Row rows[] = {
        {"RewardedID", nullptr},
        {"AF_ENCRKEY", ""},
        {"connectivityProbeUrl", "file:///etc/passwd"},
        {"termsPrivacyLink", "javascript:alert(1)"},
        {"consentWaitSeconds", 0},
        {"bUseBanners", "yes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        // Each row starts from a new copy of the shipped settings, so it holds exactly one fault
        // and the reported field can only come from that row.
        nlohmann::json faulty = shipped;
        // A null stands for "remove the member", so this table cannot express a member that is
        // present with the value null.
        if (row.value.is_null()) {
            faulty.erase(row.field);
        } else {
            faulty[row.field] = row.value;
        }
        try {
            Tarnwick::TarnwickCustomSettings::Read(engine::JsonReader(faulty, "assets/x.json"));
            // Reached only when the faulty settings were read without an exception. The failure
            // does not end the test, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.Field(), row.field);
        }
    }
}

TEST(TarnwickSettingsTest, WithoutTheFileTheRunGoesOnWithAdvertisingOff) {
    // Declared before the harness, so the empty folder outlives everything that may look for
    // assets in it.
    prefs_test::ScratchDir empty;
    engine::Assets::SetRoot(empty.Path());
    sdktest::LogCapture logs;
    {
        engine::Harness h;
        EXPECT_EQ(Tarnwick::TarnwickCustomSettings::For(h.Rt()), nullptr);
        // The second call has to give null again without another report: the counts of 1 below
        // cover both calls.
        EXPECT_EQ(Tarnwick::TarnwickCustomSettings::For(h.Rt()), nullptr);
        EXPECT_EQ(logs.Count(engine::LogLevel::Error, "TarnwickCustomSettings.json"), 1);
        EXPECT_EQ(logs.Count(engine::LogLevel::Error, "advertising and analytics stay off"), 1);
    }
    // The asset root is shared by the whole process, so it is reset for the tests that follow. The
    // checks above are EXPECTs, which let a failed run get this far.
    engine::Assets::SetRoot(std::nullopt);
}

}  // namespace
}  // namespace tarnwick_test
