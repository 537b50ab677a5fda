// The run from its first scene to the game, through the screen: the loading caption and the wait
// for the ad manager, consent in every kind of region reaching the game, a player who never
// accepts staying on the loading screen, the terms flag across a restart, and the banner making
// room in the game screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Utf8.h"
#include "engine/world/Screen.h"
#include "game/ads/MediationComp.h"
#include "game/metro/GameManager.h"
#include "game/scenes/LoadingScene.h"
#include "game/shell/CameraManager.h"
#include "sdk/consent/ConsentService.h"
#include "tests/game/e2e/LoadingWorld.h"

namespace loadingtest {
namespace {

using Tarnwick::AdsManager;

TEST(LoadingFlowTest, TheCaptionCyclesItsDotsWhileTheGameWaitsForTheAdManager) {
    LoadingWorld run;
    const std::string caption = std::string(game::LoadingScene::kCanvas) + "/Caption";
    run.w.h.RunFrames(1);
    EXPECT_EQ(run.w.h.TextOf(caption), "Loading");
    // Every half second of game time the next caption, back to none after three dots.
    for (const char* expected : {"Loading.", "Loading..", "Loading...", "Loading", "Loading."}) {
        SCOPED_TRACE(expected);
        run.w.h.RunSeconds(0.5);
        EXPECT_EQ(run.w.h.TextOf(caption), expected);
    }
    // The consent form waits for the player: no ad manager ready, no game, however long.
    ASSERT_TRUE(run.OnScreen(kConsent));
    run.w.h.RunSeconds(60.0);
    EXPECT_FALSE(AdsManager::Ready());
    EXPECT_EQ(run.Rt().ActiveSceneName(), game::LoadingScene::kName);
    EXPECT_EQ(game::GameManager::Instance(), nullptr);

    ASSERT_TRUE(run.w.h.TapObject(kConsent));
    ASSERT_TRUE(run.RunUntil([&] { return AdsManager::Ready(); }, 1.0));
    EXPECT_TRUE(run.RunUntil([&] { return run.InGame(); }, 0.5));
    ASSERT_NE(game::GameManager::Instance(), nullptr);
    // The advertising side lives on in the game scene.
    EXPECT_TRUE(AdsManager::Ready());
    EXPECT_NE(run.w.h.Find(game::LoadingScene::kAnalyticsObject), nullptr);
}

TEST(LoadingFlowTest, EveryKindOfRegionReachesTheGameWithTheConsentItGave) {
    struct Row {
        const char* what;
        const char* consent;  ///< the consent service's options
        const char* answer;   ///< what the player taps
        bool hasConsent;      ///< what the ad network is told
    };
    const Row rows[] = {
        {"consent required, given", "region=required", kConsent, true},
        {"consent required, refused", "region=required", kDecline, false},
        {"not required: our terms", "region=notRequired", kTermsAccept, true},
        {"the service fails: our terms", "updateFailures=-1", kTermsAccept, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LoadingWorld run(RunOptions().Consent(row.consent));
        run.Answer(row.answer);
        ASSERT_TRUE(run.RunUntil([&] { return run.InGame(); }, 2.0));
        EXPECT_TRUE(AdsManager::Ready());
        EXPECT_EQ(run.Network()->HasUserConsent(), row.hasConsent);
    }
}

TEST(LoadingFlowTest, AConsentServiceThatNeverAnswersIsGivenUpOnAndTheGameStillComes) {
    // Every update is refused after its delay, which is longer than the flow waits.
    LoadingWorld run(RunOptions().Consent("updateDelay=1000"));
    ASSERT_TRUE(run.RunUntil([&] { return run.OnScreen(kTermsAccept); }, 30.0))
        << "the flow never went on without the consent service";
    ASSERT_TRUE(run.w.h.TapObject(kTermsAccept));
    EXPECT_TRUE(run.RunUntil([&] { return run.InGame(); }, 2.0));
}

TEST(LoadingFlowTest, APlayerWhoNeverAcceptsOurTermsStaysOnTheLoadingScreen) {
    LoadingWorld run(RunOptions().Consent("region=notRequired"));
    ASSERT_TRUE(run.RunUntil([&] { return run.OnScreen(kTermsAccept); }, 5.0));
    run.w.h.RunSeconds(120.0);
    EXPECT_TRUE(run.OnScreen(kTermsAccept));
    EXPECT_EQ(run.Rt().ActiveSceneName(), game::LoadingScene::kName);
    EXPECT_FALSE(AdsManager::Ready());
    // Taps beside the card do nothing: the panel's backdrop takes them.
    run.w.h.Tap({40.0f, 40.0f});
    EXPECT_EQ(run.Rt().ActiveSceneName(), game::LoadingScene::kName);
    // Reading the privacy policy (our own page) does not accept it either.
    ASSERT_TRUE(run.w.h.TapObject("LoadingCanvas/TermsPanel/Card/Privacy"));
    EXPECT_EQ(run.w.platform->OpenedUrls(), std::vector<std::string>{"privacy.html"});
    run.w.h.RunSeconds(5.0);
    EXPECT_TRUE(run.OnScreen(kTermsAccept));
    EXPECT_FALSE(AdsManager::Ready());
}

TEST(LoadingFlowTest, AcceptedTermsAreKeptAcrossARestart) {
    engine::PreferenceTable saved;
    {
        LoadingWorld first(RunOptions().Consent("region=notRequired"));
        first.Answer(kTermsAccept);
        ASSERT_TRUE(first.RunUntil([&] { return first.InGame(); }, 2.0));
        saved = first.w.h.SavedPreferences();
    }
    EXPECT_EQ(saved.at(Tarnwick::TermsAndPrivacyPolicyFlow::TermsAcceptedKey),
              engine::PreferenceValue(1));
    RunOptions again = RunOptions().Consent("region=notRequired");
    again.harness.savedPreferences = saved;
    LoadingWorld second(again);
    ASSERT_TRUE(second.RunUntil([&] { return second.InGame(); }, 3.0));
    ASSERT_NE(second.Flow(), nullptr);
    EXPECT_EQ(second.Flow()->TermsPanel(), nullptr) << "the panel came again";
}

/// Every character of every text now on screen that the game's font bakes no glyph for.
std::set<char32_t> UnbakedCharacters(LoadingWorld& run) {
    const std::vector<std::uint32_t> baked = engine::Font::DefaultCodepoints();
    std::set<char32_t> missing;
    for (const engine::TextLabel* label : run.Rt().FindComponents<engine::TextLabel>(false)) {
        for (const char32_t c : engine::Utf8::Decode(label->text)) {
            if (c != U'\n' && std::find(baked.begin(), baked.end(), c) == baked.end()) {
                missing.insert(c);
            }
        }
    }
    return missing;
}

// The web build packs only the font's baked glyphs: a text outside them shows as '?'.
TEST(LoadingFlowTest, TheConsentTermsAndAdvertisingTextsAreDrawnWithBakedGlyphs) {
    const auto expectBaked = [](LoadingWorld& run, const char* screen) {
        SCOPED_TRACE(screen);
        for (const char32_t c : UnbakedCharacters(run)) {
            ADD_FAILURE() << "no glyph for U+" << std::hex << static_cast<std::uint32_t>(c);
        }
    };
    {
        LoadingWorld run;
        ASSERT_TRUE(run.RunUntil([&] { return run.OnScreen(kConsent); }, 5.0));
        expectBaked(run, "the consent form and the loading caption");
        run.Answer(kConsent);
        ASSERT_TRUE(run.RunUntil([&] { return run.InGame(); }, 2.0));
        consentsvc::ConsentService::Of(run.Rt())->ShowPrivacyOptionsForm([](auto) {});
        run.w.h.RunSeconds(1.0);
        expectBaked(run, "the privacy options and the banner");
    }
    {
        LoadingWorld run(RunOptions().Consent("region=notRequired"));
        ASSERT_TRUE(run.RunUntil([&] { return run.OnScreen(kTermsAccept); }, 5.0));
        expectBaked(run, "our terms");
        run.Answer(kTermsAccept);
        ASSERT_TRUE(run.RunUntil([&] { return run.InGame(); }, 2.0));
        for (const bool rewarded : {false, true}) {
            ASSERT_TRUE(run.RunUntil(
                [&] {
                    return AdsManager::HasLoadedAd(
                        rewarded ? Tarnwick::EAdType::REWARDED : Tarnwick::EAdType::INTER, false);
                },
                10.0));
            if (rewarded) {
                AdsManager::ShowRewarded(
                    nullptr, [](bool) {}, "glyphs");
            } else {
                AdsManager::ShowInterForced(
                    nullptr, [](bool) {}, "glyphs");
            }
            ASSERT_TRUE(run.RunUntil([&] { return run.Network()->IsFullScreenAdShowing(); }, 2.0));
            run.w.h.RunSeconds(1.0);  // the countdown is up
            expectBaked(run, rewarded ? "a rewarded ad" : "an interstitial");
            run.w.h.RunSeconds(60.0);  // to its end
            run.Answer(kAdClose);
        }
    }
}

// ---- the banner's room -------------------------------------------------------------------------

struct BannerCase {
    const char* what;
    bool top;
    float notch;  ///< pixels cut from the top of the safe area
};

class BannerRoomTest : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerRoomTest, TheMapIsSeenBetweenTheHeaderAndTheCardsClearOfTheBanner) {
    const BannerCase c = GetParam();
    LoadingWorld run(RunOptions().Tune([&](auto& s) { s.useTopBannerPosition = c.top; }));
    run.w.platform->SetSurface(
        {1080, 1920, 440.0f, engine::Rect{0.0f, 0.0f, 1080.0f, 1920.0f - c.notch}});
    run.ConsentAndPlay();
    ASSERT_TRUE(run.RunUntil([&] { return run.Network()->CurrentBannerArea().occupied; }, 5.0));
    run.w.h.RunFrames(2);  // the layout follows in the frame after the banner's report
    const engine::Rect banner = run.Network()->CurrentBannerArea().screenRect;
    const engine::Rect safe = run.w.h.GetScreen().SafeArea();
    ASSERT_GT(banner.height, 0.0f);
    EXPECT_GE(banner.YMin(), safe.YMin() - 0.5f);  // inside the safe area
    EXPECT_LE(banner.YMax(), safe.YMax() + 0.5f);

    const auto rectOf = [&](const char* path) {
        engine::GameObject* o = run.w.h.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o != nullptr ? o->GetComponent<engine::RectTransform>()->ScreenRect()
                            : engine::Rect{};
    };
    const engine::Rect cards = rectOf("UpgradeCanvas/SafeArea/UpgradeBar");
    const engine::Rect header = rectOf("HudCanvas/Header/LevelName");
    const engine::Rect settings = rectOf("ShellCanvas/SafeArea/SettingsButton");
    const engine::Rect visible = run.w.h.Find(game::SampleScene::kCamera)
                                     ->GetComponent<game::CameraManager>()
                                     ->VisibleScreenRect();
    if (c.top) {
        EXPECT_LE(header.YMax(), banner.YMin() + 0.5f) << "the header is under the banner";
        EXPECT_LE(settings.YMax(), banner.YMin() + 0.5f);
        EXPECT_LE(visible.YMax(), banner.YMin() + 0.5f);
    } else {
        EXPECT_GE(cards.YMin(), banner.YMax() - 0.5f) << "the cards are under the banner";
        EXPECT_GE(visible.YMin(), banner.YMax() - 0.5f);
    }
    EXPECT_GT(visible.height, 0.0f);
    EXPECT_LE(visible.YMax(), header.YMin() + 0.5f);
    EXPECT_GE(visible.YMin(), cards.YMax() - 0.5f);

    // The banner hidden again: the room comes back.
    AdsManager::ToggleBanner(false);
    run.w.h.RunFrames(2);
    EXPECT_EQ(run.w.h.GetScreen().LayoutArea(), run.w.h.GetScreen().SafeArea());
}

INSTANTIATE_TEST_SUITE_P(Banners, BannerRoomTest,
                         ::testing::Values(BannerCase{"bottom", false, 0.0f},
                                           BannerCase{"bottom_behind_a_notch", false, 132.0f},
                                           BannerCase{"top_behind_a_notch", true, 132.0f}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace loadingtest
