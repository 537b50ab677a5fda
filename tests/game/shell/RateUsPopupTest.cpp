// The rate-us popup: when it may be offered (game time, the stored answer against the local
// calendar, once per run), what each answer stores and reports, the store page, and how stored
// text is read.
#include "game/shell/RateUsPopup.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/prefs/MemoryPreferences.h"
#include "game/shell/Popup.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using game::RateUsPopup;
using shelltest::ShellWorld;

constexpr std::int64_t kDay = RateUsPopup::kTicksPerDay;
constexpr std::int64_t kHour = 3600LL * engine::kTicksPerSecond;

/// A game with the rate-us popup under the popup root; its buttons "NotVery" and "Excellent"
/// and its close button sit in the popup at different heights.
class RateUsTest : public ::testing::Test {
protected:
    explicit RateUsTest(engine::HarnessOptions options = {}) : w(std::move(options)) { Build(); }

    void Build() {
        shelltest::PopupRig rig(w.Rt());
        popup = rig.Add<RateUsPopup>("RateUs");
        engine::GameObject* o = &popup->GetGameObject();
        popup->m_NotVery =
            engine::Ref<engine::Button>(uitest::MakeButton(w.Rt(), o, "NotVery", {-250, 0}));
        popup->m_Excellent =
            engine::Ref<engine::Button>(uitest::MakeButton(w.Rt(), o, "Excellent", {250, 0}));
        popup->onRateUs.Connect([this](bool excellent) { reports.push_back(excellent); });
        rig.Wake();
    }
    std::int64_t Now() { return w.Rt().GetCalendar().LocalNowTicks(); }
    bool Shown() const { return popup->GetGameObject().ActiveSelf(); }
    /// The game manager's per-frame check, for `seconds` of frames.
    void PlayWithCheck(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            w.h.RunFrames(1);
            RateUsPopup::ShowIfDue(w.Rt());
        }
    }
    std::string StoredText() { return w.h.Prefs().GetString("RateUsStatus", "<none>"); }

    ShellWorld w;
    RateUsPopup* popup = nullptr;
    std::vector<bool> reports;
};

TEST_F(RateUsTest, FirstRunOfferedAt180SecondsOnceThenNotAgainInTheSameRun) {
    EXPECT_EQ(RateUsPopup::Status(w.Rt()), -1);  // missing key
    PlayWithCheck(179.0);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(RateUsPopup::CanShow(w.Rt()));
    PlayWithCheck(1.5);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(RateUsPopup::WasShown(w.Rt()));

    ASSERT_TRUE(w.h.TapObject("Canvas/Popups/RateUs/NotVery"));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(RateUsPopup::Status(w.Rt()), Now() + kDay);
    EXPECT_EQ(w.h.SavedPreferences().at("RateUsStatus"),
              engine::PreferenceValue(std::to_string(Now() + kDay)));  // saved at once
    EXPECT_EQ(reports, std::vector<bool>{false});

    w.h.AdvanceCalendar(2 * 24 * 3600.0);  // a day has passed, but this run already asked
    EXPECT_TRUE(RateUsPopup::CanShow(w.Rt()));
    PlayWithCheck(1.0);
    EXPECT_FALSE(Shown());
}

TEST_F(RateUsTest, AfterTheNegativeAnswerANewRunWaitsOneDayOfLocalTime) {
    PlayWithCheck(181.0);
    ASSERT_TRUE(Shown());
    popup->Close();  // the close button counts as "not now" too
    const std::int64_t until = RateUsPopup::Status(w.Rt());
    EXPECT_EQ(until, Now() + kDay);

    // The next run, on the same store, half a day later and a day later.
    ShellWorld next({.savedPreferences = w.h.SavedPreferences()});
    auto& calendar = next.h.Calendar();
    calendar.SetUtcTicks(w.h.Calendar().UtcNowTicks() + kDay / 2);
    next.h.RunSeconds(200.0);
    EXPECT_FALSE(RateUsPopup::CanShow(next.Rt()));
    calendar.SetUtcTicks(until + 1);
    EXPECT_TRUE(RateUsPopup::CanShow(next.Rt()));
    calendar.SetUtcTicks(until);  // "before which": the very tick is still too early
    EXPECT_FALSE(RateUsPopup::CanShow(next.Rt()));
}

TEST_F(RateUsTest, LocalTimeIsWhatCounts) {
    w.h.Calendar().SetLocalOffsetTicks(5 * kHour);
    w.h.RunSeconds(181.0);
    RateUsPopup::SetStatus(w.Rt(), w.h.Calendar().UtcNowTicks() + 3 * kHour);
    // In UTC terms the time has not come; in local time (5 h ahead) it has.
    EXPECT_TRUE(RateUsPopup::CanShow(w.Rt()));
}

TEST_F(RateUsTest, ThePositiveAnswerOpensTheStorePageAndIsNeverAskedAgain) {
    PlayWithCheck(181.0);
    ASSERT_TRUE(w.h.TapObject("Canvas/Popups/RateUs/Excellent"));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(game::Popup::AnyActive(w.Rt()));
    EXPECT_EQ(StoredText(), "0");
    EXPECT_EQ(reports, std::vector<bool>{true});
    ASSERT_EQ(w.platform->OpenedUrls().size(), 1u);
    EXPECT_EQ(w.platform->OpenedUrls()[0], "market://details?id=com.rushline.metro");

    ShellWorld next({.savedPreferences = w.h.SavedPreferences()});
    next.h.Calendar().SetUtcTicks(w.h.Calendar().UtcNowTicks() + 400 * kDay);
    next.h.RunSeconds(200.0);
    EXPECT_FALSE(RateUsPopup::CanShow(next.Rt()));
}

TEST_F(RateUsTest, TheStorePageIsBuiltFromTheApplicationIdentifier) {
    EXPECT_EQ(RateUsPopup::StorePageUrl("com.example.game"),
              "market://details?id=com.example.game");
    EXPECT_EQ(
        RateUsPopup::StoreWebPageUrl("https://store.example/apps/details", "com.example.game"),
        "https://store.example/apps/details?id=com.example.game");
    EXPECT_EQ(RateUsPopup::StorePageUrl("x&y=1"), "market://details?id=x%26y%3D1");
    EXPECT_TRUE(RateUsPopup::OpenStorePage(w.Rt(), "https://store.example/apps/details"));
    EXPECT_EQ(w.platform->OpenedUrls().back(), "market://details?id=com.rushline.metro");
    EXPECT_EQ(RateUsPopup::Status(w.Rt()), -1);  // opening the page alone is no answer
}

TEST_F(RateUsTest, WithoutAStoreAppThePositiveAnswerOpensTheStoresWebPage) {
    w.platform->SetCanOpenScheme("market", false);  // a desktop or a browser
    popup->storeWebPageUrl = "https://store.example/apps/details";
    PlayWithCheck(181.0);
    ASSERT_TRUE(w.h.TapObject("Canvas/Popups/RateUs/Excellent"));
    EXPECT_EQ(w.platform->OpenedUrls(),
              std::vector<std::string>{"https://store.example/apps/details?id=com.rushline.metro"});
    EXPECT_EQ(StoredText(), "0");
}

TEST_F(RateUsTest, WithNeitherAStoreAppNorAWebPageNothingOpensAndTheAnswerStillCounts) {
    shelltest::LogCapture log;
    w.platform->SetCanOpenScheme("market", false);
    PlayWithCheck(181.0);
    ASSERT_TRUE(w.h.TapObject("Canvas/Popups/RateUs/Excellent"));
    EXPECT_TRUE(w.platform->OpenedUrls().empty());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(StoredText(), "0");
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("no store app"), std::string::npos) << log.warnings[0];
}

TEST_F(RateUsTest, AFailedSaveKeepsTheAnswerForThisRun) {
    shelltest::LogCapture log;
    w.h.RunSeconds(181.0);
    w.h.Prefs().FailNextSaves(1);
    popup->Rate(false);
    EXPECT_EQ(RateUsPopup::Status(w.Rt()), Now() + kDay);
    EXPECT_FALSE(w.h.SavedPreferences().contains("RateUsStatus"));
    EXPECT_FALSE(RateUsPopup::CanShow(w.Rt()));
}

TEST(RateUsStatusTest, StoredTextReadsAsTheAnswer) {
    struct Case {
        const char* text;
        std::int64_t status;
    };
    const Case cases[] = {
        {"", -1},
        {"   ", -1},
        {"-1", -1},
        {"0", 0},
        {"638400000000000000", 638400000000000000},
        {" 638400000000000000\n", 638400000000000000},
        {"+42", 42},
        {"-7", -7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", 0},  // too large: unreadable
        {"12abc", 0},
        {"abc", 0},
        {"1.5", 0},
        {"1e9", 0},
        {"--1", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RateUsPopup::ParseStatus(c.text), c.status) << '"' << c.text << '"';
    }
}

TEST(RateUsStatusTest, UnreadableOrWronglyTypedStatusMeansNeverAskAgain) {
    ShellWorld w;
    w.h.RunSeconds(181.0);
    w.h.Prefs().SetString("RateUsStatus", "soon");
    EXPECT_EQ(RateUsPopup::Status(w.Rt()), 0);
    EXPECT_FALSE(RateUsPopup::CanShow(w.Rt()));
    w.h.Prefs().SetInt("RateUsStatus", 12);  // not text
    EXPECT_EQ(RateUsPopup::Status(w.Rt()), 0);
    w.h.Prefs().SetString("RateUsStatus", "");
    EXPECT_TRUE(RateUsPopup::CanShow(w.Rt()));
}

TEST(RateUsStatusTest, WithoutAPopupInTheSceneTheCheckDoesNothing) {
    ShellWorld w;
    shelltest::LogCapture log;
    w.h.RunSeconds(181.0);
    RateUsPopup::ShowIfDue(w.Rt());  // no root at all
    shelltest::PopupRig rig(w.Rt());
    rig.Wake();
    RateUsPopup::ShowIfDue(w.Rt());  // a root without the popup
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(RateUsPopup::WasShown(w.Rt()));
}

}  // namespace
