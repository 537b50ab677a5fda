// Play time: the marks of a fresh install and of a stored total, the buckets, the advertisement
// counts, and the record across runs however a run ends, on the analytics hub with the real
// event-analytics service (a light world: no ads, big frames).
#include <gtest/gtest.h>

#include "game/analytics/PlaytimeClock.h"
#include "game/analytics/StoredRecord.h"
#include "game/analytics/XOREncryption.h"
#include "tests/game/ads/TarnwickWorld.h"

namespace tarnwick_test {
namespace {

using Tarnwick::AdInfo;
using Tarnwick::EAdType;
using Tarnwick::PlaytimeData;
using Tarnwick::PlaytimeDataSaver;

// The preference under which the record is stored; the error for an unreadable record quotes the
// same name.
constexpr const char* kKey = "playtimedata";

struct PlaytimeWorld {
    // The default frame of a quarter second makes long runs cheap. Tests that need a mark noticed
    // close to its time pass 1/60 instead.
    explicit PlaytimeWorld(engine::PreferenceTable saved = {}, double frameSeconds = 0.25)
        : h(Options(std::move(saved), frameSeconds)) {
        engine::Runtime& rt = h.Rt();
        rt.SetService<engine::Platform>(std::make_unique<engine::HeadlessPlatform>(rt));
        sdks = sdk::InstallSdkServices(rt, std::make_unique<sdk::events::MemoryEventStore>(),
                                       sdk::SdkSettings::LoadAssets());
        TarnwickAnalytics::EventAnalyticsComp::Activate(rt);
        engine::GameObject* object = rt.CreateObject("Analytics");
        // The object stays inactive while its components are added, so that none of them wakes
        // before the others are there; activating it then starts them together.
        object->SetActive(false);
        object->AddComponent<TarnwickAnalytics::EventAnalyticsComp>();
        saver = object->AddComponent<PlaytimeDataSaver>();
        object->AddComponent<TarnwickAnalytics::AnalyticsManager>();
        object->SetActive(true);
    }
    // Static because it is called in the initialiser list, before the harness it configures
    // exists.
    static engine::HarnessOptions Options(engine::PreferenceTable saved, double frameSeconds) {
        engine::HarnessOptions options;
        options.savedPreferences = std::move(saved);
        options.frameSeconds = frameSeconds;
        return options;
    }

    // The time of this run alone, without the total of earlier runs.
    float Clock() { return PlaytimeDataSaver::TimeUnscaled(h.Rt()); }
    /// (name, parameters, flushed) of the stored events named `name`.
    std::vector<std::tuple<std::string, std::string, bool>> Stored(const std::string& name) {
        // Events wait in buffers before they reach the store, so the buffers are written out
        // first; otherwise the newest events could be missing from the answer.
        sdks.log->BuffersDue().Raise();
        sdk::events::EventFilter filter;
        filter.names = {name};
        std::vector<std::tuple<std::string, std::string, bool>> rows;
        for (const auto& r : sdks.log->Store().Query(filter)) {
            rows.emplace_back(r.name, r.parameters, r.flushed);
        }
        return rows;
    }
    std::vector<std::string> StoredNames() {
        sdks.log->BuffersDue().Raise();
        std::vector<std::string> names;
        // With no names in the filter, events of every name come back, in stored order.
        for (const auto& r : sdks.log->Store().Query({})) {
            names.push_back(r.name);
        }
        return names;
    }
    // Reads the record back from the preferences, which can differ from the copy the saver holds
    // in memory.
    PlaytimeData Saved() { return PlaytimeDataSaver::SavedData(h.Rt()); }

    // Declared before the harness, so it is constructed first and destroyed last and can catch
    // what is logged while the world is built.
    sdktest::LogCapture logs;
    engine::Harness h;
    sdk::SdkServices sdks;
    PlaytimeDataSaver* saver = nullptr;
};

/// What a game that played `seconds` before finds in its store.
engine::PreferenceTable StoredTotal(double seconds, int rewards = 0) {
    // A short-lived world writes the record through the real saving code, so the tests need not
    // know its stored form. It runs no frames, so no play time is added to `seconds`, and it is
    // gone before the caller's own world is built.
    PlaytimeWorld earlier;
    PlaytimeData data;
    data.prevSessionsPlaytime = seconds;
    data.rewardsCounter = rewards;
    PlaytimeDataSaver::SetSavedData(earlier.h.Rt(), data);
    // The table returned is the saved one, so the record has to be saved before it is read.
    earlier.h.Prefs().Save();
    return earlier.h.SavedPreferences();
}

using Row = std::tuple<std::string, std::string, bool>;

// 4.9 seconds is just short of the first mark, and 56 more make 60.9, past the mark at 60 but well
// before 180. Only the last of the three events is flushed.
TEST(PlaytimeTest, AFreshInstallReportsFiveFifteenAndSixtySecondsFlushingFromSixty) {
    PlaytimeWorld w({}, 1.0 / 60.0);
    w.h.RunSeconds(4.9);
    EXPECT_TRUE(w.Stored("playtime").empty());
    w.h.RunSeconds(56.0);
    EXPECT_EQ(w.Stored("playtime"), (std::vector<Row>{{"playtime", R"({"time":5})", false},
                                                      {"playtime", R"({"time":15})", false},
                                                      {"playtime", R"({"time":60})", true}}));
    EXPECT_EQ(w.saver->NextSecondsLimit(), 180);
}

// 4000 lies between the marks 3600 and 7200. The run is stopped at about 7199 with nothing sent,
// and 1.5 seconds more cross 7200; marks already behind the stored total are not sent again.
TEST(PlaytimeTest, AStoredTotalReportsTheNextMarkWhenThisRunReachesIt) {
    PlaytimeWorld w(StoredTotal(4000.0));
    w.h.RunFrames(1);
    EXPECT_EQ(w.saver->GetNextInRange(), 7200);
    w.h.RunSeconds(3199.0);
    EXPECT_TRUE(w.Stored("playtime").empty());
    w.h.RunSeconds(1.5);
    EXPECT_EQ(w.Stored("playtime"), (std::vector<Row>{{"playtime", R"({"time":7200})", true}}));
}

TEST(PlaytimeTest, PastTheLastMarkNothingIsReported) {
    PlaytimeWorld w(StoredTotal(108000.0));
    w.h.RunFrames(1);
    // -1 stands for no further mark, as 108000 is the last.
    EXPECT_EQ(w.saver->GetNextInRange(), -1);
    w.h.RunSeconds(600.0);
    EXPECT_TRUE(w.Stored("playtime").empty());
    EXPECT_NEAR(w.Clock(), 600.0f, 0.5f);  // the clock runs all the same
}

// A bucket includes its lower bound and excludes its upper one: 4.9 is in `[0..5]` and 5.0 in
// `[5..15]`. From 108000 on there is a single open bucket.
TEST(PlaytimeTest, TheBucketOfTheTotal) {
    const std::pair<double, const char*> rows[] = {
        {0.0, "[0..5]"},        {4.9, "[0..5]"},          {5.0, "[5..15]"},
        {14.99, "[5..15]"},     {3600.0, "[3600..7200]"}, {107999.0, "[72000..108000]"},
        {108000.0, ">108000]"}, {500000.0, ">108000]"},
    };
    for (const auto& [total, bucket] : rows) {
        SCOPED_TRACE(total);
        PlaytimeWorld w(StoredTotal(total));
        w.h.RunFrames(1);  // the record is loaded at start
        // The frame that loads the record may also move the clock. A quarter second on top of 4.9
        // would make 5.15 and land in the next bucket, so the clock is set back to zero.
        Tarnwick::PlaytimeClock::Of(w.h.Rt()).timeUnscaled = 0.0f;
        EXPECT_EQ(w.saver->GetRangeString(), bucket);
    }
}

TEST(PlaytimeTest, EachEndedAdIsCountedAndTheTwentyFirstOnIsTwentyPlus) {
    PlaytimeWorld w;
    w.h.RunFrames(2);
    // 22 ads give the names 1 to 20 and then `rewarded_20+` twice, for the 21st and the 22nd.
    for (int i = 0; i < 22; ++i) {
        w.saver->OnAdWatched(AdInfo("p", EAdType::REWARDED, true, "watched"));
    }
    w.saver->OnAdWatched(AdInfo("p", EAdType::INTER, true, "available"));
    // A banner is not counted: no event for it appears in the expected names.
    w.saver->OnAdWatched(AdInfo("p", EAdType::BANNER, true, "available"));
    std::vector<std::string> expected;
    for (int i = 1; i <= 20; ++i) {
        expected.push_back("rewarded_" + std::to_string(i));
    }
    expected.insert(expected.end(), {"rewarded_20+", "rewarded_20+", "inter_1"});
    std::vector<std::string> names = w.StoredNames();
    // The marks depend on the clock and not on the ads, so they are left out of the exact
    // comparison.
    std::erase_if(names, [](const std::string& n) { return n == "playtime"; });
    EXPECT_EQ(names, expected);
    // The counter goes on past 20; only the event name stops there.
    EXPECT_EQ(w.saver->Record()->rewardsCounter, 22);
    EXPECT_EQ(w.saver->Record()->intersCounter, 1);
    // The device is offline in this world.
    EXPECT_EQ(std::get<1>(w.Stored("inter_1").front()),
              R"({"playtime_range":"[0..5]","internet":false})");
}

// The base is the total from earlier runs, here 100. Saving at 30 seconds stores 130 and saving at
// 50 stores 150; adding to the last saved value would count the first 30 seconds twice and give
// 180.
TEST(PlaytimeTest, EverySaveOfARunAddsTheWholeRunToTheSameBase) {
    PlaytimeWorld w(StoredTotal(100.0));
    w.h.RunFrames(1);
    Tarnwick::PlaytimeClock::Of(w.h.Rt()).timeUnscaled = 30.0f;
    w.h.Rt().SendApplicationFocus(false);
    EXPECT_EQ(w.Saved().prevSessionsPlaytime, 130.0);
    Tarnwick::PlaytimeClock::Of(w.h.Rt()).timeUnscaled = 50.0f;
    w.h.Rt().SendApplicationFocus(false);
    EXPECT_EQ(w.Saved().prevSessionsPlaytime, 150.0);
    EXPECT_EQ(w.saver->Record()->prevSessionsPlaytime, 100.0);  // memory keeps the base
}

TEST(PlaytimeTest, TheFrameAfterAFocusLossOrPauseDoesNotCountTheTimeAway) {
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "pause" : "focus loss");
        PlaytimeWorld w;
        w.h.RunSeconds(10.0);
        const float before = w.Clock();
        if (pause) {
            w.h.Rt().SendApplicationPause(true);
        } else {
            w.h.Rt().SendApplicationFocus(false);
        }
        // One single frame of 3600 seconds, as the first frame after a return would be. It must
        // add nothing, while the ordinary frame after it adds its full 0.25.
        w.h.Rt().Tick(3600.0);  // an hour in the background
        EXPECT_EQ(w.Clock(), before);
        w.h.RunFrames(1);
        EXPECT_FLOAT_EQ(w.Clock(), before + 0.25f);
    }
}

TEST(PlaytimeTest, ARunThatEndsWithoutAFocusLossKeepsItsPlayTimeAndCounts) {
    for (const char* end : {"quit", "pause", "focus loss"}) {
        SCOPED_TRACE(end);
        engine::PreferenceTable saved;
        {
            // The inner block destroys the first world before the second is built, as one process
            // ends before the next starts.
            PlaytimeWorld first;
            first.h.RunSeconds(20.0);
            first.saver->OnAdWatched(AdInfo("p", EAdType::REWARDED, true, "watched"));
            first.saver->OnAdWatched(AdInfo("p", EAdType::REWARDED, true, "watched"));
            if (std::string(end) == "quit") {
                first.h.Rt().SendApplicationQuit();
            } else if (std::string(end) == "pause") {
                first.h.Rt().SendApplicationPause(true);
            } else {
                first.h.Rt().SendApplicationFocus(false);
            }
            // The test never calls `Save()`, so the record is in this table only if the quit,
            // pause or focus loss wrote it.
            saved = first.h.SavedPreferences();  // what is on the disk when the process ends
        }
        PlaytimeWorld second(saved);
        second.h.RunSeconds(0.5);  // the event service is active
        // 20 seconds from the first run and 0.5 from this one; the tolerance leaves room for one
        // frame of 0.25.
        EXPECT_NEAR(second.saver->TotalPlaytimeSec(), 20.5, 0.3);
        EXPECT_EQ(second.saver->GetNextInRange(), 60);
        second.saver->OnAdWatched(AdInfo("p", EAdType::REWARDED, true, "watched"));
        // The name continues from the two ads of the first run, which shows that the count was
        // carried over.
        EXPECT_EQ(second.Stored("rewarded_3").size(), 1u);
    }
}

TEST(PlaytimeTest, AnUnreadableRecordIsReportedAndStartedAfreshSoTheClockRuns) {
    const std::string key = Tarnwick::TarnwickCustomSettings::Load().AF_ENCRKEY;
    // Each row gets one step further before it fails: decoding, parsing, the object check, the
    // field types and the range of a value. All but the first are encrypted with the real key, so
    // that the decryption itself succeeds.
    const std::pair<const char*, std::string> rows[] = {
        {"not Base64", "!!not base64!!"},
        {"not JSON", Tarnwick::XOREncryption::Encrypt("rewards=3", key)},
        {"not an object", Tarnwick::XOREncryption::Encrypt("[1,2,3]", key)},
        {"fields of the wrong type",
         Tarnwick::XOREncryption::Encrypt(R"({"rewardsCounter":"x"})", key)},
        {"a negative total",
         Tarnwick::XOREncryption::Encrypt(R"({"prevSessionsPlaytime":-5})", key)},
    };
    for (const auto& [what, stored] : rows) {
        SCOPED_TRACE(what);
        engine::PreferenceTable saved;
        saved[kKey] = stored;
        PlaytimeWorld w(saved, 1.0 / 60.0);
        // Long enough to pass the 5 second mark, so the one `playtime` event below proves that the
        // clock runs after a bad record.
        w.h.RunSeconds(5.5);
        // Still equal to an empty record after 5.5 seconds, because the time of the current run is
        // not added to the copy in memory.
        EXPECT_EQ(*w.saver->Record(), PlaytimeData{});
        // One error for about 330 frames: the failure is reported once and not on each frame.
        EXPECT_EQ(w.logs.Count(engine::LogLevel::Error,
                               "the saved record \"playtimedata\" is unreadable"),
                  1);
        EXPECT_EQ(w.Stored("playtime").size(), 1u);
    }
}

TEST(PlaytimeTest, TheRecordIsStoredScrambledWithTheSettingsKey) {
    PlaytimeWorld w;
    PlaytimeData data;
    data.rewardsCounter = 3;
    data.intersCounter = 7;
    data.prevSessionsPlaytime = 1234.5;
    PlaytimeDataSaver::SetSavedData(w.h.Rt(), data);
    const std::string stored = w.h.Prefs().GetString(kKey);
    // The key is written out here and not loaded from the settings, so a change of the settings
    // key makes this fail. The field names and their order are fixed by the text as well.
    EXPECT_EQ(Tarnwick::XOREncryption::Decrypt(stored, "Tw7q"),
              R"({"rewardsCounter":3,"intersCounter":7,"prevSessionsPlaytime":1234.5})");
    EXPECT_EQ(w.Saved(), data);
    // The readable form shows the total of earlier sessions as `prevValue`, unlike the stored
    // field name.
    EXPECT_EQ(data.ToString(), "rewards=3, inters=7, prevValue=1234.5");
}

}  // namespace
}  // namespace tarnwick_test
