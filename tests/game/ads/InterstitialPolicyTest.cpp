// The interstitial policy: the record's four conditions at their edges, its validation, the
// copy it saves and its campaign text; then the ad manager applying it on the play-time clock
// and the calendar, refusing the moments a player would mind, and carrying the general
// cooldown across runs through a real SQLite preferences file.
#include <gtest/gtest.h>

#include "engine/prefs/SqlitePreferences.h"
#include "game/analytics/AFAttributionSetup.h"
#include "game/analytics/XOREncryption.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/game/ads/TarnwickWorld.h"

namespace tarnwick_test {
namespace {

using Tarnwick::EAdType;
using Tarnwick::ICDData;
using Moment = Tarnwick::ICDData::Moment;

constexpr std::int64_t kNow = 638'000'000'000'000'000;  // a calendar time, UTC ticks
constexpr std::int64_t kSecond = engine::kTicksPerSecond;

// Fills the remainder with the general cooldown, as Validate does for one of up to an hour, so
// tests of the bare record need not validate first. The calendar start stays unset.
ICDData Record(int general, int session, int between, bool tutorialRequired = false) {
    ICDData record;
    record.cooldownGeneral = general;
    record.cooldownSession = session;
    record.cooldownBetween = between;
    record.tutorialRequired = tutorialRequired;
    record.generalCooldownPlaytimeRemained = static_cast<float>(general);
    return record;
}

/// A record as the scene holds it: the remainder is hidden there and starts at 0.
ICDData SceneRecord(int general, int session, int between, bool tutorialRequired = false) {
    ICDData record = Record(general, session, between, tutorialRequired);
    record.generalCooldownPlaytimeRemained = 0.0f;
    return record;
}

// The limits differ at equality. The run delay and the general remainder pass when the clock
// equals them, but the gap needs more than its length: after a show at 10 with a gap of 30, a
// clock of 40 is refused and 40.01 is allowed. A last-shown time of 0 means no show yet, so the
// gap is skipped.
TEST(InterstitialPolicyTest, TheFourConditionsAtTheirEdges) {
    ICDData calendar = Record(0, 0, 0);
    // The three cooldowns are 0, so only the calendar start can refuse, and even a huge play time
    // cannot make up for it.
    calendar.generalStart = kNow + kSecond;
    ICDData calendarPast = Record(0, 0, 0);
    calendarPast.generalStart = kNow - kSecond;
    ICDData tutorialDone = Record(0, 0, 0, true);
    tutorialDone.tutorialCompleted = true;
    struct Row {
        const char* what;
        ICDData record;
        float lastShown;
        float playtime;
        bool allowed;
    };
    const Row rows[] = {
        {"nothing shown yet: the gap holds nothing back", Record(0, 0, 1000), 0.0f, 1.0f, true},
        {"gap 0, same clock value as the last show", Record(0, 0, 0), 12.5f, 12.5f, false},
        {"gap 0, a moment later", Record(0, 0, 0), 12.5f, 12.51f, true},
        {"gap 30, exactly 30 later", Record(0, 0, 30), 10.0f, 40.0f, false},
        {"gap 30, more than 30 later", Record(0, 0, 30), 10.0f, 40.01f, true},
        {"run delay reached exactly", Record(0, 20, 0), 0.0f, 20.0f, true},
        {"run delay not reached", Record(0, 20, 0), 0.0f, 19.99f, false},
        {"general remainder reached exactly", Record(45, 0, 0), 0.0f, 45.0f, true},
        {"general remainder not reached", Record(45, 0, 0), 0.0f, 44.9f, false},
        {"a negative general cooldown has passed", Record(-5, 0, 0), 0.0f, 0.0f, true},
        {"calendar start a second ahead", calendar, 0.0f, 100000.0f, false},
        {"calendar start a second ago", calendarPast, 0.0f, 0.0f, true},
        {"tutorial required and not done", Record(0, 0, 0, true), 0.0f, 1000.0f, false},
        {"tutorial required and done", tutorialDone, 0.0f, 0.0f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.record.IsShowConditionsMet(row.lastShown, Moment{row.playtime, kNow}),
                  row.allowed);
    }
}

// The border is 3600 seconds, inclusive. At 3600 the cooldown is copied into the play-time
// remainder; at 3601 it becomes a calendar start of now plus 3601 seconds and cooldownGeneral is
// zeroed.
TEST(InterstitialPolicyTest, ValidationCountsUpToAnHourInPlayTimeAndLongerInCalendarTime) {
    ICDData hour = Record(3600, 0, 0);
    // Cleared because Record has already filled it; otherwise the check would pass even if
    // Validate did nothing.
    hour.generalCooldownPlaytimeRemained = 0.0f;
    hour.Validate(kNow);
    EXPECT_EQ(hour.generalCooldownPlaytimeRemained, 3600.0f);
    EXPECT_EQ(hour.generalStart, 0);

    ICDData longer = Record(3601, 0, 0);
    longer.generalCooldownPlaytimeRemained = 7.0f;
    longer.Validate(kNow);
    EXPECT_EQ(longer.cooldownGeneral, 0);
    EXPECT_EQ(longer.generalStart, kNow + 3601 * kSecond);
    EXPECT_EQ(longer.generalCooldownPlaytimeRemained, 7.0f);  // left as it was
}

// The saved remainder is the one in memory minus the run's play time, floored at 0: 100 after 40
// gives 60, while 100 after 150 and -5 after 1 both give 0.
TEST(InterstitialPolicyTest, TheSavedCopyTakesTheRunsPlayTimeOffTheRemainder) {
    struct Row {
        float remainder;
        float playtime;
        float saved;
    };
    const Row rows[] = {{100, 40, 60}, {100, 30, 70}, {100, 50, 50},
                        {100, 150, 0}, {0, 10, 0},    {-5, 1, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.remainder) + " after " + std::to_string(row.playtime));
        ICDData record = Record(0, 0, 0);
        record.generalCooldownPlaytimeRemained = row.remainder;
        EXPECT_EQ(record.ForSaving(row.playtime).generalCooldownPlaytimeRemained, row.saved);
        // The conditions compare this remainder with the whole play time of the run. Were the
        // subtraction made in memory, the same seconds would count twice: 100 saved at 40 would
        // become 60 and pass at a clock of 60 instead of 100.
        EXPECT_EQ(record.generalCooldownPlaytimeRemained, row.remainder);  // memory unchanged
    }
}

// The first number is the general cooldown, or the seconds from now to the calendar start when one
// is set, so 7200 appears although cooldownGeneral is 0. The run delay and the gap follow, and the
// text stops before the first of them that is negative.
TEST(InterstitialPolicyTest, TheCampaignTextWritesBackWhatWasApplied) {
    ICDData calendar = Record(0, 0, 0);
    calendar.generalStart = kNow + 7200 * kSecond;
    ICDData halfSecond = Record(0, 5, 6);
    halfSecond.generalStart = kNow + kSecond / 2;
    // The required tutorial separates this record from the last row. Both have a general cooldown
    // of -1, but without the tutorial no rule is left to write and the text is Error.
    ICDData tutorialOnly = Record(-1, 0, 0, true);
    struct Row {
        const char* what;
        ICDData record;
        const char* text;
    };
    const Row rows[] = {
        {"play-time cooldown", Record(60, 30, 45), "ICD_60_30_45"},
        {"negative run delay stops after the first number", Record(60, -1, 45), "ICD_60"},
        {"negative gap is left out", Record(60, 30, -1), "ICD_60_30"},
        {"calendar start, general cooldown 0", calendar, "ICD_7200_0_0"},
        {"calendar start with a fraction", halfSecond, "ICD_0.5_5_6"},
        {"negative general cooldown with the tutorial", tutorialOnly, "ICD_-1_0_0"},
        {"nothing to write", Record(-1, 0, 0), "Error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.record.GetCampaignString("ICD", kNow), row.text);
    }
}

TEST(InterstitialPolicyTest, TheStoredFormReadsBackEveryField) {
    ICDData record = Record(12, 34, 56, true);
    record.generalStart = kNow + 1234 * (kSecond / 1000);  // to the millisecond
    record.generalCooldownPlaytimeRemained = 7.25f;
    record.tutorialCompleted = true;
    EXPECT_EQ(ICDData::FromJson(nlohmann::json::parse(record.ToJson().dump())), record);
    // Fixes key names, their order and the date format. A renamed field could still pass the round
    // trip above, yet records saved by earlier runs would no longer match.
    EXPECT_EQ(record.ToJson().dump(),
              "{\"cooldownGeneral\":12,\"cooldownSession\":34,\"cooldownBetween\":56,"
              "\"tutorialRequired\":true,\"generalStart\":\"2022-09-28T22:13:21.234Z\","
              "\"generalCooldownPlaytimeRemained\":7.25,\"tutorialCompleted\":true}");
    EXPECT_EQ(ICDData::FromJson(nlohmann::json::parse(ICDData{}.ToJson().dump())), ICDData{})
        << "an unset calendar start stays unset";
    // A field of the wrong type or a date that cannot be parsed rejects the whole record with
    // nullopt, instead of throwing or leaving that field at its default.
    EXPECT_EQ(ICDData::FromJson(nlohmann::json{{"cooldownGeneral", "soon"}}), std::nullopt);
    EXPECT_EQ(ICDData::FromJson(nlohmann::json{{"generalStart", "yesterday"}}), std::nullopt);
}

// ---- the ad manager applying it ---------------------------------------------------------------

/// A world whose ads are ready and whose scene record is `policy`.
struct PolicyWorld : TarnwickWorld {
    // The policy goes into the options before the base is built, so the world is created with it;
    // StartReady runs in the body, once the base is complete.
    explicit PolicyWorld(const ICDData& policy, WorldOptions options = {})
        : TarnwickWorld(options.Policy(policy)) {
        StartReady();
    }
    float Clock() { return Tarnwick::PlaytimeDataSaver::TimeUnscaled(h.Rt()); }
    void RunPlaytimeTo(float seconds) {
        // A failed ASSERT leaves only this helper, not the test that called it. The limit is one
        // second over the target, enough even from a clock at 0.
        ASSERT_TRUE(RunUntil([&] { return Clock() >= seconds; }, seconds + 1.0));
    }
    void ShowAndCloseInterstitial() {
        ASSERT_EQ(AdsManager::ShowInter("test"), Code::OK);
        CloseCard();
    }
};

TEST(InterstitialPolicyTest, AfterAnInterstitialOrARewardedAdTheGapMustPass) {
    PolicyWorld w(SceneRecord(0, 0, 30));
    w.ShowAndCloseInterstitial();
    const float closedAt = w.ads->LastVideoAdShown();
    ASSERT_GT(closedAt, 0.0f);
    w.h.RunSeconds(2.0);  // the next one is loaded
    EXPECT_EQ(AdsManager::ShowInter("again"), Code::ON_COOLDOWN);
    // The second argument says whether the policy is applied. With true the gap hides the ad, with
    // false only loading counts, which shows that the refusal above is not for want of an ad.
    EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::INTER, true));
    EXPECT_TRUE(AdsManager::HasLoadedAd(EAdType::INTER, false));
    EXPECT_NEAR(AdsManager::CooldownLeft(), closedAt + 30.0f - w.Clock(), 1e-3f);
    // Goes slightly past 30, because a clock exactly at the end of the gap is still refused.
    w.RunPlaytimeTo(closedAt + 30.1f);
    EXPECT_TRUE(AdsManager::HasLoadedAd(EAdType::INTER, true));
    EXPECT_EQ(AdsManager::CooldownLeft(), 0.0f);

    // A rewarded advertisement restarts the gap as well.
    engine::GameObject* button = w.h.Rt().CreateObject("Button");
    ASSERT_EQ(AdsManager::ShowRewarded(button, {}, "reward"), Code::OK);
    w.CloseCard();
    EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::INTER, true));
    EXPECT_EQ(AdsManager::ShowInter("after_reward"), Code::ON_COOLDOWN);
}

TEST(InterstitialPolicyTest, TheRunDelayHoldsTheFirstInterstitialsOfARunBack) {
    // The time left must come from the delay of 20 and not from the longer gap: at a clock of 5 it
    // would be 15, not 85.
    PolicyWorld w(SceneRecord(0, 20, 90));
    ASSERT_LT(w.Clock(), 20.0f);
    EXPECT_EQ(AdsManager::ShowInter("early"), Code::ON_COOLDOWN);
    EXPECT_NEAR(AdsManager::CooldownLeft(), 20.0f - w.Clock(), 1e-3f);
    w.RunPlaytimeTo(20.0f);
    // Nothing was shown in this run, so the gap of 90 holds nothing back.
    EXPECT_EQ(AdsManager::CooldownLeft(), 0.0f);
    EXPECT_EQ(AdsManager::ShowInter("later"), Code::OK);
}

TEST(InterstitialPolicyTest, RefusingComesBeforeLoadingWhenBothHoldItBack) {
    // Uses the plain world because fill rate 0 leaves no interstitial to become ready, so start-up
    // is taken step by step. The run delay and the missing ad both stand in the way; the delay is
    // named first, and NOT_LOADED appears only after 20 seconds.
    TarnwickWorld w(WorldOptions().Policy(SceneRecord(0, 20, 0)).Ads("interstitial.fillRate=0"));
    w.AnswerConsentForm();
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::Ready(); }, 2.0));
    EXPECT_EQ(AdsManager::ShowInter("early"), Code::ON_COOLDOWN);
    ASSERT_TRUE(w.RunUntil(
        [&] { return Tarnwick::PlaytimeDataSaver::TimeUnscaled(w.h.Rt()) >= 20.0f; }, 21.0));
    EXPECT_EQ(AdsManager::ShowInter("later"), Code::NOT_LOADED);
}

TEST(InterstitialPolicyTest, TheGeneralCooldownCountsPlaySecondsFromTheInstall) {
    PolicyWorld w(SceneRecord(40, 0, 0));
    // The scene gave 0, so this 40 was filled in by validation at start-up.
    EXPECT_EQ(w.ads->CurrentICD().generalCooldownPlaytimeRemained, 40.0f);
    EXPECT_EQ(AdsManager::ShowInter("early"), Code::ON_COOLDOWN);
    EXPECT_NEAR(AdsManager::CooldownLeft(), 40.0f - w.Clock(), 1e-3f);
    w.RunPlaytimeTo(40.0f);
    EXPECT_EQ(AdsManager::ShowInter("later"), Code::OK);
}

TEST(InterstitialPolicyTest, ALongGeneralCooldownWaitsForTheCalendarWhateverThePlayTime) {
    PolicyWorld w(SceneRecord(7200, 0, 0));
    w.RunPlaytimeTo(60.0f);
    EXPECT_EQ(AdsManager::ShowInter("early"), Code::ON_COOLDOWN);
    w.h.AdvanceCalendar(7195.0);  // the calendar does not move with the frames
    // Of the 7200 seconds about five are left here; the next 10 go past the start.
    EXPECT_EQ(AdsManager::ShowInter("still_early"), Code::ON_COOLDOWN);
    w.h.AdvanceCalendar(10.0);
    EXPECT_EQ(AdsManager::ShowInter("later"), Code::OK);
}

TEST(InterstitialPolicyTest, WhereTheTutorialIsRequiredNothingShowsUntilItIsDone) {
    PolicyWorld w(SceneRecord(0, 0, 0, true));
    w.RunPlaytimeTo(30.0f);
    EXPECT_EQ(AdsManager::ShowInter("early"), Code::ON_COOLDOWN);
    AdsManager::SetTutorialComplete(true);
    EXPECT_EQ(AdsManager::ShowInter("later"), Code::OK);
}

TEST(InterstitialPolicyTest, NoInterstitialWhileAFingerIsDownOrAnotherAdIsOnScreen) {
    // Nothing in this record holds an ad back. The refusals come from the moment itself, though
    // ShowInter answers with the same ON_COOLDOWN.
    PolicyWorld w(SceneRecord(0, 0, 0));
    w.h.TouchDown({540.0f, 900.0f});
    w.h.RunFrames(1);
    EXPECT_FALSE(AdsManager::MayShowInterstitialNow());
    EXPECT_EQ(AdsManager::ShowInter("drag"), Code::ON_COOLDOWN);
    w.h.TouchUp({540.0f, 900.0f});
    w.h.RunFrames(2);
    EXPECT_TRUE(AdsManager::MayShowInterstitialNow());

    engine::GameObject* button = w.h.Rt().CreateObject("Button");
    // The card is left open on purpose, so the interstitial request below meets it on screen.
    ASSERT_EQ(AdsManager::ShowRewarded(button, {}, "reward"), Code::OK);
    w.h.RunFrames(1);
    EXPECT_EQ(AdsManager::ShowInter("over_the_reward"), Code::ON_COOLDOWN);
}

TEST(InterstitialPolicyTest, TheGeneralCooldownGoesOnAcrossRunsInTheRealStore) {
    prefs_test::ScratchDir dir;
    WorldOptions options;
    // Each world gets its own store on the same file, so the second can learn of the first only
    // through the disk.
    options.preferences = [&] { return std::make_unique<engine::SqlitePreferences>(dir / "p.db"); };
    float savedRemainder = 0.0f;
    {
        // The inner block ends the first run before the second opens the file.
        PolicyWorld first(SceneRecord(100, 0, 0), options);
        first.RunPlaytimeTo(40.0f);
        first.h.Rt().SendApplicationFocus(false);
        const std::optional<ICDData> saved = Tarnwick::AFAttributionSetup::ICD_SAVED(first.h.Rt());
        ASSERT_TRUE(saved.has_value());
        savedRemainder = saved->generalCooldownPlaytimeRemained;
        EXPECT_NEAR(savedRemainder, 100.0f - first.Clock(), 0.05f);
    }
    // The next run starts its clock at 0 and keeps what is left, whatever its scene says.
    PolicyWorld second(SceneRecord(5, 0, 0), options);
    // The saved record wins over the scene's 5 and its remainder is not refilled. Were it
    // validated again, the general cooldown of 100 would replace the roughly 60 left and the wait
    // would start anew with every run.
    EXPECT_EQ(second.ads->CurrentICD().generalCooldownPlaytimeRemained, savedRemainder);
    EXPECT_LT(second.Clock(), 5.0f);
    second.RunPlaytimeTo(savedRemainder - 1.0f);
    EXPECT_EQ(AdsManager::ShowInter("early"), Code::ON_COOLDOWN);
    second.RunPlaytimeTo(savedRemainder);
    EXPECT_EQ(AdsManager::ShowInter("later"), Code::OK);
}

TEST(InterstitialPolicyTest, ThePolicyIsSavedHoweverTheRunEnds) {
    for (const char* end : {"focus loss", "pause", "quit"}) {
        SCOPED_TRACE(end);
        PolicyWorld w(SceneRecord(100, 0, 0));
        w.RunPlaytimeTo(10.0f);
        // Nothing has been saved after 10 seconds of play, so the record found below was written
        // by the event that ends the run.
        ASSERT_EQ(Tarnwick::AFAttributionSetup::ICD_SAVED(w.h.Rt()), std::nullopt);
        const std::string which = end;
        if (which == "quit") {
            w.h.Rt().SendApplicationQuit();
        } else if (which == "pause") {
            w.h.Rt().SendApplicationPause(true);
        } else {
            w.h.Rt().SendApplicationFocus(false);
        }
        const std::optional<ICDData> saved = Tarnwick::AFAttributionSetup::ICD_SAVED(w.h.Rt());
        ASSERT_TRUE(saved.has_value());
        EXPECT_NEAR(saved->generalCooldownPlaytimeRemained, 100.0f - w.Clock(), 1e-3f);
        EXPECT_TRUE(
            w.h.SavedPreferences().contains(Tarnwick::AFAttributionSetup::AF_ICD_DATA_SAVEKEY))
            << "on the disk";
    }
}

TEST(InterstitialPolicyTest, AnUnreadableSavedPolicyIsReportedAndTheScenesIsUsed) {
    engine::PreferenceTable saved;
    // Stands for a stored value that does not read back as a record. The manager logs one error
    // and falls back to the scene's record, whose remainder of 0 is then filled with 40.
    saved[Tarnwick::AFAttributionSetup::AF_ICD_DATA_SAVEKEY] = std::string("####");
    PolicyWorld w(SceneRecord(40, 0, 0), WorldOptions().Saved(saved));
    EXPECT_EQ(
        w.logs.Count(engine::LogLevel::Error, "the saved record \"afattrdataset\" is unreadable"),
        1);
    EXPECT_EQ(w.ads->CurrentICD().generalCooldownPlaytimeRemained, 40.0f);  // validated afresh
}

TEST(InterstitialPolicyTest, RecordsAreScrambledWithTheKeyTheSettingsGive) {
    PolicyWorld w(
        SceneRecord(40, 0, 0),
        WorldOptions().Tune([](Tarnwick::TarnwickCustomSettings& s) { s.AF_ENCRKEY = "k3y!"; }));
    // The store is empty of this record until something makes the manager save, and losing focus
    // does that.
    w.h.Rt().SendApplicationFocus(false);
    const std::string stored =
        w.Prefs().GetString(Tarnwick::AFAttributionSetup::AF_ICD_DATA_SAVEKEY);
    // Reading with the same key must give the JSON back, starting with the record's first field. A
    // cooldown of 40 is under the hour, so validation has not zeroed it.
    const std::optional<std::string> json = Tarnwick::XOREncryption::Decrypt(stored, "k3y!");
    ASSERT_TRUE(json.has_value());
    EXPECT_TRUE(json->starts_with(R"({"cooldownGeneral":40,)"));
}

}  // namespace
}  // namespace tarnwick_test
