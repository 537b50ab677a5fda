// The banner strip: where it sits (top or bottom, inside the safe area or on the edge), the room
// it reports to the game's layout and when, refreshes, and its place under full-screen ads.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Screen.h"
#include "tests/sdk/ads/AdNetworkFixture.h"

namespace {

using adnet::BannerArea;
using adnet::BannerConfiguration;
using adnet::BannerPosition;
using adtest::AdWorld;
using adtest::kStrip;

// A phone with a notch at the top and a home indicator at the bottom.
constexpr engine::Rect kSafe{0.0f, 100.0f, 1080.0f, 1920.0f - 100.0f - 150.0f};

// Sets the safe area and subscribes before Start, so areas holds each change of the banner's room
// from the first one on. Create then makes the banner, watches it and loads it. As derived
// members, the banner and the subscription are destroyed before the harness and the network in
// AdWorld. The callbacks capture this, so a BannerWorld must not be copied or moved.
struct BannerWorld : AdWorld {
    explicit BannerWorld(const std::string& options = "banner.loadDelay=0.5") : AdWorld(options) {
        h.GetScreen().SetSafeArea(kSafe);
        areaChanges = network->bannerAreaChanged.Subscribe(
            [this](const BannerArea& a) { areas.push_back(a); });
        Start();
    }
    // Reports are watched before Load so that no answer is missed. The 0.6 s run outlasts the
    // default load delay of 0.5 s; a test that passes a longer banner.loadDelay has to run on
    // before it checks anything.
    void Create(BannerConfiguration configuration) {
        banner = network->CreateBannerAd(adtest::kBannerUnit, configuration);
        reports.Watch(*banner);
        banner->Load();
        h.RunSeconds(0.6);
    }
    // Reads the rectangle of the drawn object itself, independent of what the network reports.
    // Find's result is used unchecked, so call this only while the strip exists, not after
    // Destroy.
    engine::Rect StripOnScreen() {
        return h.Find(kStrip)->GetComponent<engine::RectTransform>()->ScreenRect();
    }

    std::shared_ptr<adnet::BannerAd> banner;
    adtest::Reports reports;
    std::vector<BannerArea> areas;
    engine::Subscription areaChanges;
};

// Half a pixel of tolerance absorbs the rounding of dp to pixels. The checks are non-fatal, so one
// run shows every side that is off.
void ExpectRect(const engine::Rect& actual, const engine::Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.5f);
    EXPECT_NEAR(actual.y, expected.y, 0.5f);
    EXPECT_NEAR(actual.width, expected.width, 0.5f);
    EXPECT_NEAR(actual.height, expected.height, 0.5f);
}

TEST(AdNetworkBannerTest, TheAdaptiveSizeSpansTheScreenWithAHeightForItsWidth) {
    struct Row {
        int width;
        float dpi;
        float widthDp;
        float heightDp;
    };
    // The width in dp is pixels × 160 / dpi: 1080 × 160 / 440 = 392.7. Fifteen per cent of that is
    // 58.9, which must come out as 59, a whole number of dp. For 480 pixels at 320 dpi the width
    // is 240 dp, and 15 % would be 36, so the minimum of 50 applies.
    const Row rows[] = {
        {1080, 440.0f, 392.7f, 59.0f},                                 // a phone: 15 % of the width
        {720, 320.0f, 360.0f, 54.0f},   {480, 320.0f, 240.0f, 50.0f},  // narrow: at least 50
        {2048, 160.0f, 2048.0f, 90.0f},                                // a tablet: at most 90
        {540, 0.0f, 540.0f, 81.0f},  // unknown density: one pixel per dp
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        AdWorld w;
        // The screen changes after the network was installed and the network is never started
        // here, so the size has to be worked out at the time of the call and without a start.
        w.h.GetScreen().SetSize(row.width, 1920);
        w.h.GetScreen().SetDpi(row.dpi);
        const adnet::BannerSize size = w.network->AdaptiveBannerSize();
        EXPECT_NEAR(size.width, row.widthDp, 0.1f);
        EXPECT_FLOAT_EQ(size.height, row.heightDp);
        EXPECT_TRUE(size.adaptive);
    }
}

TEST(AdNetworkBannerTest, TheStripSitsAtItsSideInsideTheSafeAreaOrOnTheEdge) {
    struct Row {
        BannerPosition position;
        bool respectSafeArea;
        float y;              // bottom edge of the strip, pixels
        float reachIntoSafe;  // what the layout must leave free at that side
    };
    // 162.25 pixels, which holds for the harness's screen of 1080 × 1920 at 440 dpi.
    const float h = 59.0f * 440.0f / 160.0f;  // the adaptive height in pixels
    // y grows upwards and kSafe spans 100 to 1770. Inside the safe area the whole strip takes room
    // from the layout. On the edge, only the part beyond the unsafe margin does: 162.25 - 100 =
    // 62.25 at the bottom, and 162.25 - 150 = 12.25 at the top.
    const Row rows[] = {
        {BannerPosition::BottomCenter, true, kSafe.YMin(), h},
        {BannerPosition::TopCenter, true, kSafe.YMax() - h, h},
        {BannerPosition::BottomCenter, false, 0.0f, h - kSafe.YMin()},
        {BannerPosition::TopCenter, false, 1920.0f - h, h - (1920.0f - kSafe.YMax())},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.position)) + " safe " +
                     std::to_string(row.respectSafeArea));
        BannerWorld w;
        BannerConfiguration config;
        config.size = w.network->AdaptiveBannerSize();
        config.position = row.position;
        config.respectSafeArea = row.respectSafeArea;
        w.Create(config);
        EXPECT_EQ(w.reports.seen, std::vector<std::string>{"loaded"});
        const BannerArea& area = w.network->CurrentBannerArea();
        ASSERT_TRUE(area.occupied);
        EXPECT_EQ(area.position, row.position);
        ExpectRect(area.screenRect, {0.0f, row.y, 1080.0f, h});
        ExpectRect(w.StripOnScreen(), area.screenRect);  // drawn where it says
        EXPECT_NEAR(area.ReachIntoSafeArea(kSafe), row.reachIntoSafe, 0.5f);
        EXPECT_NEAR(area.HeightPixels(), h, 0.5f);
        const auto* canvas = w.h.Find("AdNetworkCanvas")->GetComponent<engine::Canvas>();
        // HeightIn gives the same height in the canvas's own units, which are pixels divided by
        // its scale factor, so a layout can use it directly.
        EXPECT_NEAR(area.HeightIn(*canvas), h / canvas->ScaleFactor(), 0.01f);
        // Exactly one change: the strip must not be announced at a provisional place first and
        // then moved.
        EXPECT_EQ(w.areas.size(), 1u);
    }
}

TEST(AdNetworkBannerTest, AFixedSizeIsCentredAndTheAreaFollowsANewScreen) {
    BannerWorld w;
    BannerConfiguration config;  // 320 × 50 dp at the bottom
    w.Create(config);
    // 2.75 pixels per dp makes the strip 880 × 137.5 pixels. It starts at x = (1080 - 880) / 2 =
    // 100, and after the resize at (1440 - 880) / 2 = 280. The density stays the same, so the size
    // in pixels does too.
    const float perDp = 440.0f / 160.0f;
    ExpectRect(w.network->CurrentBannerArea().screenRect,
               {(1080.0f - 320.0f * perDp) / 2.0f, kSafe.YMin(), 320.0f * perDp, 50.0f * perDp});

    w.h.GetScreen().SetSize(1440, 2560);  // the safe area is the whole screen again
    w.h.RunFrames(1);
    ASSERT_EQ(w.areas.size(), 2u);
    ExpectRect(w.areas.back().screenRect,
               {(1440.0f - 320.0f * perDp) / 2.0f, 0.0f, 320.0f * perDp, 50.0f * perDp});
}

TEST(AdNetworkBannerTest, HideShowAndDestroyChangeTheRoomAndRaiseTheChangeOnce) {
    BannerWorld w;
    w.Create({});
    ASSERT_EQ(w.areas.size(), 1u);
    w.banner->Hide();
    // One frame would do to see the change; the extra frames would expose a change that is raised
    // again on every frame.
    w.h.RunFrames(3);
    ASSERT_EQ(w.areas.size(), 2u);
    EXPECT_FALSE(w.areas.back().occupied);
    EXPECT_FALSE(w.OnScreen(kStrip));
    w.banner->Show();
    w.h.RunFrames(3);
    ASSERT_EQ(w.areas.size(), 3u);
    EXPECT_TRUE(w.areas.back().occupied);
    EXPECT_TRUE(w.OnScreen(kStrip));
    w.banner->Destroy();
    w.h.RunFrames(3);
    ASSERT_EQ(w.areas.size(), 4u);
    EXPECT_FALSE(w.network->CurrentBannerArea().occupied);
    // OnScreen is false for a hidden object as well as a missing one, so only Find tells that
    // Destroy removed the strip.
    EXPECT_EQ(w.h.Find(kStrip), nullptr);
    // Destroyed is final. The run of 1.0 s is longer than the load delay, so a load that had
    // started after all would have answered by now.
    w.banner->Show();
    w.banner->Load();
    w.h.RunSeconds(1.0);
    EXPECT_EQ(w.areas.size(), 4u);
    EXPECT_EQ(w.banner->State(), adnet::AdState::Destroyed);
}

TEST(AdNetworkBannerTest, WithoutDisplayOnLoadTheStripWaitsForShowWhichMayComeBeforeTheLoad) {
    BannerWorld w;
    BannerConfiguration config;
    config.displayOnLoad = false;
    w.Create(config);
    EXPECT_EQ(w.reports.seen, std::vector<std::string>{"loaded"});
    EXPECT_FALSE(w.network->CurrentBannerArea().occupied);
    EXPECT_TRUE(w.impressionLog.empty());  // nothing seen, nothing paid

    // Creating the second banner destroys the first, even though the test still holds a pointer to
    // it.
    auto early = w.network->CreateBannerAd(adtest::kBannerUnit, config);
    early->Show();  // asked for before it exists on screen
    early->Load();
    w.h.RunSeconds(0.6);
    EXPECT_TRUE(w.network->CurrentBannerArea().occupied);
    EXPECT_EQ(w.banner->State(), adnet::AdState::Destroyed);  // one banner at a time
    // The one impression belongs to the second banner, as the first was loaded but never shown.
    EXPECT_EQ(w.impressionLog.size(), 1u);
}

TEST(AdNetworkBannerTest, FailuresBeforeTheFirstLoadAreReportedAndAFailedRefreshKeepsTheStrip) {
    BannerWorld w("banner.loadDelay=0.5,banner.loadFailures=2,banner.refreshSeconds=10");
    // The load inside Create uses up the first of the two set failures and the next Load the
    // second, so the third one succeeds. A failed first load is not retried here without a call.
    w.Create({});
    w.banner->Load();
    w.h.RunSeconds(0.6);
    w.banner->Load();
    w.h.RunSeconds(0.6);
    EXPECT_EQ(w.reports.seen, (std::vector<std::string>{"loadFailed:5", "loadFailed:5", "loaded"}));
    EXPECT_EQ(w.impressionLog.size(), 1u);
    // Copied as a string, because the refresh replaces the loaded ad that it is read from.
    const std::string first = w.banner->Loaded()->creativeId;

    // Long enough for the 10 s interval plus the 0.5 s load delay, and too short for a second
    // refresh.
    w.h.RunSeconds(10.6);  // a refresh with a new creative, seen and paid again
    EXPECT_EQ(w.reports.seen.back(), "loaded");
    EXPECT_NE(w.banner->Loaded()->creativeId, first);
    EXPECT_EQ(w.impressionLog.size(), 2u);
    EXPECT_EQ(w.areas.size(), 1u);  // the same room throughout
}

TEST(AdNetworkBannerTest, AFullScreenAdHidesTheStripButKeepsItsRoom) {
    BannerWorld w;
    w.Create({});
    auto ad = w.network->CreateInterstitialAd(adtest::kInterstitialUnit);
    ad->Load();
    w.h.RunSeconds(1.1);
    ad->Show();
    w.h.RunFrames(1);
    EXPECT_FALSE(w.OnScreen(kStrip));
    EXPECT_TRUE(w.network->CurrentBannerArea().occupied);
    // Waits until the interstitial's close control has appeared; before that there is nothing to
    // tap.
    w.h.RunSeconds(2.1);
    ASSERT_TRUE(w.h.TapObject(adtest::kClose));
    w.h.RunFrames(1);
    EXPECT_TRUE(w.OnScreen(kStrip));
    // Neither hiding the strip nor bringing it back raised a change, so the game's layout does not
    // jump around a full-screen ad.
    EXPECT_EQ(w.areas.size(), 1u);
}

}  // namespace
