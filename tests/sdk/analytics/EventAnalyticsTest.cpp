/*
 * Reports events to an analytics service on a simulated runtime and checks the rows that reach the
 * event log's store. A row holds the event name, its JSON text and a flag for the flush the game
 * asked for. Most tests go through a fixture that builds the service, activates it and runs half a
 * second of frames, because the activation answer comes on the frame loop and not inside the call.
 * Reported events wait in a buffer until an explicit flush, a pause, a quit, a full buffer or
 * their age sends them to the store.
 */
#include <gtest/gtest.h>

#include "engine/platform/HeadlessPlatform.h"
#include "sdk/analytics/EventAnalytics.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace sdk::analytics;
using prefs_test::LogCatcher;
using sdk_test::SdkRuntime;
using Row = SdkRuntime::Row;

namespace {

const std::string kKey = "rl-0123456789abcdef";

class EventAnalyticsTest : public ::testing::Test {
protected:
    // Registers the service without activating it, for tests of what happens before activation.
    // The runtime takes ownership, so the returned reference must not be used beyond the life of
    // s.
    EventAnalytics& Make(AnalyticsSettings settings = {}) {
        return s.rt.SetService<EventAnalytics>(
            std::make_unique<EventAnalytics>(s.rt, *s.log, std::move(settings)));
    }
    // Overwrites config.apiKey with the accepted key, so callers set only the other fields. The
    // half second of frames lets the activation answer arrive before the test reports anything.
    EventAnalytics& Activated(AnalyticsSettings settings = {}, AnalyticsConfig config = {}) {
        EventAnalytics& sdk = Make(std::move(settings));
        config.apiKey = kKey;
        sdk.Activate(config);
        s.Seconds(0.5);
        return sdk;
    }
    // Declared before s, so it is built first and destroyed last, and is alive while the runtime
    // is set up and torn down.
    LogCatcher catcher;
    SdkRuntime s;
};

}  // namespace

TEST_F(EventAnalyticsTest, ActivationAnswersOnTheFrameLoopAndEarlyEventsWaitForIt) {
    EventAnalytics& sdk = Make();
    std::vector<bool> answers;
    sdk.Activate({.apiKey = kKey}, [&](bool ok) {
        EXPECT_EQ(s.rt.CurrentPhase(), engine::FramePhase::Input);
        answers.push_back(ok);
    });
    EXPECT_EQ(sdk.GetState(), EventAnalytics::State::Activating);
    EXPECT_TRUE(sdk.ReportEvent("level_start", "{\"level_number\":\"0\"}"));
    // Asked for while activation is still pending. The request is remembered, which is why the
    // stored row below carries true.
    sdk.SendBufferedEvents();
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    EXPECT_TRUE(s.Stored("analytics").empty()) << "not sent before activation";
    s.Seconds(0.5);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(s.Stored("analytics"),
              (std::vector<Row>{{"level_start", "{\"level_number\":\"0\"}", true}}))
        << "the flush asked for before activation happens at activation";
}

// The game's events as it sends them, each with its flush: what the store holds afterwards.
TEST_F(EventAnalyticsTest, EventsReachTheStoreExactlyAsSentWithTheFlushTheyAskedFor) {
    EventAnalytics& sdk = Activated();
    const struct {
        const char* name;
        const char* json;
        bool flush;
    } sent[] = {
        {"Open_station",
         "{\"level_number\":\"0\", \"game_mode\":\"Normal\", \"level_loop\":\"main\", "
         "\"station_count\":\"3\"}",
         false},
        {"rate_us", "{\"rate_result\":5}", false},
        {"level_finish",
         "{\"level_number\":\"0\", \"game_mode\":\"Normal\", \"level_loop\":\"main\", "
         "\"level_count\":\"0\"}",
         true},
        {"playtime", "{\"time\":60}", true},
        {"video_ads_watch",
         "{\"ad_type\":\"rewarded\",\"placement\":\"bonus\",\"connection\":true,\"result\":"
         "\"watched\"}",
         false},
        {"banner_shown", "{}", false},
    };
    for (const auto& e : sent) {
        EXPECT_TRUE(sdk.ReportEvent(e.name, e.json)) << e.name;
        // One flush sends everything buffered but marks only the last row. The flush at
        // level_finish stores three rows with the flags false, false, true.
        if (e.flush) {
            sdk.SendBufferedEvents();
        }
    }
    EXPECT_EQ(sdk.BufferedCount(), 2u) << "the last two wait for their flush";
    s.rt.SendApplicationPause(true);  // written, but not flushed by the game
    std::vector<Row> expected;
    for (const auto& e : sent) {
        expected.emplace_back(e.name, e.json, e.flush);
    }
    EXPECT_EQ(s.Stored("analytics"), expected);
}

TEST_F(EventAnalyticsTest, TheBufferIsSentOnPauseQuitWhenFullAndWhenOld) {
    AnalyticsSettings settings;
    // Small limits keep the cases short: the third buffered event fills the buffer, and an event
    // older than 30 s is sent without a flush.
    settings.maxBufferedEvents = 3;
    settings.autoSendSeconds = 30.0;
    EventAnalytics& sdk = Activated(settings);
    auto storedCount = [&] { return s.Stored("analytics").size(); };

    sdk.ReportEvent("a", "{}");
    s.rt.SendApplicationPause(false);
    EXPECT_EQ(storedCount(), 0u) << "resuming sends nothing";
    s.rt.SendApplicationPause(true);
    EXPECT_EQ(storedCount(), 1u);

    sdk.ReportEvent("b", "{}");
    sdk.ReportEvent("c", "{}");
    EXPECT_EQ(storedCount(), 1u);
    // The pause emptied the buffer, so b, c and d make three. The full buffer is written at once
    // inside this call, giving 1 + 3 = 4 rows.
    sdk.ReportEvent("d", "{}");
    EXPECT_EQ(storedCount(), 4u) << "a full buffer goes by itself";

    sdk.ReportEvent("e", "{}");
    // Event e is 29 s old after this step, just under the limit, and 31 s old after the next one.
    s.Seconds(29.0);
    EXPECT_EQ(storedCount(), 4u);
    s.Seconds(2.0);
    EXPECT_EQ(storedCount(), 5u) << "an old one goes by itself";

    sdk.ReportEvent("f", "{}");
    s.rt.SendApplicationQuit();
    EXPECT_EQ(storedCount(), 6u);
    EXPECT_FALSE(std::get<2>(s.Stored("analytics").back())) << "quit is not the game's flush";
}

TEST_F(EventAnalyticsTest, ReportsItCannotTakeAreRefusedWithAWarning) {
    EventAnalytics& sdk = Activated();
    const struct {
        const char* what;
        std::string name;
        std::string json;
    } rows[] = {
        {"no name", "", "{}"},
        {"a name too long", std::string(257, 'n'), "{}"},
        {"not JSON", "e", "{\"a\":"},
        {"an array", "e", "[1]"},
        {"a bare string", "e", "\"text\""},
        {"text that is not UTF-8", "e", "{\"a\":\"\xff\"}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared for each row, so the count below proves one message per refusal and not a total.
        catcher.others.clear();
        EXPECT_FALSE(sdk.ReportEvent(row.name, row.json));
        EXPECT_EQ(catcher.others.size(), 1u);
    }
    sdk.SendBufferedEvents();
    EXPECT_TRUE(s.Stored("analytics").empty());
}

TEST_F(EventAnalyticsTest, AMalformedKeyFailsActivationAndDropsEventsWithOneWarning) {
    for (const char* key : {"", "short", "has space in it", "ключ-ключ-ключ"}) {
        SCOPED_TRACE(key);
        // A fresh runtime for each key, so neither the failed state nor stored rows carry over to
        // the next round.
        SdkRuntime local;
        auto& sdk =
            local.rt.EmplaceService<EventAnalytics>(local.rt, *local.log, AnalyticsSettings{});
        // Starts as true, so the later check for false also proves that the callback ran.
        bool answer = true;
        sdk.Activate({.apiKey = key}, [&](bool ok) { answer = ok; });
        sdk.ReportEvent("early", "{}");
        local.Seconds(0.5);
        EXPECT_FALSE(answer);
        EXPECT_EQ(sdk.GetState(), EventAnalytics::State::Failed);
        EXPECT_FALSE(sdk.ReportEvent("late", "{}"));
        sdk.SendBufferedEvents();
        local.rt.SendApplicationQuit();
        EXPECT_TRUE(local.Stored("analytics").empty());
    }
}

TEST_F(EventAnalyticsTest, AnSdkNeverActivatedKeepsABoundedBuffer) {
    EventAnalytics& sdk = Make();
    // Five events more than the buffer holds: e0 to e4 are pushed out and e5 becomes the oldest.
    // The five losses log a single message between them.
    for (std::size_t i = 0; i < EventAnalytics::kBufferLimit + 5; ++i) {
        sdk.ReportEvent("e" + std::to_string(i), "{}");
    }
    EXPECT_EQ(sdk.BufferedCount(), EventAnalytics::kBufferLimit);
    EXPECT_EQ(catcher.others.size(), 1u);
    sdk.Activate({.apiKey = kKey});
    sdk.SendBufferedEvents();
    s.Seconds(0.5);
    const auto stored = s.Stored("analytics");
    ASSERT_EQ(stored.size(), EventAnalytics::kBufferLimit);
    EXPECT_EQ(std::get<0>(stored.front()), "e5") << "the oldest made room";
}

TEST_F(EventAnalyticsTest, ProfileAndExternalAttributionAreEventsOfTheirOwn) {
    EventAnalytics& sdk = Activated();
    sdk.ReportUserProfile({{{"ab_test_group", "B"}, {"quote", "a\"b"}}});
    // The line break between the members comes out as a space in the stored row, while the rest of
    // the text is kept as written.
    sdk.ReportExternalAttribution("attribution",
                                  "{\"campaign\":\"Spring\",\n\"is_first_launch\":true}");
    // Text that does not parse is not dropped: it is stored as a JSON string in the data member.
    sdk.ReportExternalAttribution("attribution", "{broken");
    sdk.SendBufferedEvents();
    EXPECT_EQ(
        s.Stored("analytics"),
        (std::vector<Row>{
            {"user_profile", "{\"ab_test_group\":\"B\",\"quote\":\"a\\\"b\"}", false},
            {"external_attribution",
             "{\"source\":\"attribution\",\"data\":{\"campaign\":\"Spring\", "
             "\"is_first_launch\":true}}",
             false},
            {"external_attribution", "{\"source\":\"attribution\",\"data\":\"{broken\"}", true},
        }));
}

TEST(EventAnalyticsCollectionTest, WithDataSendingOffEventsStayLocal) {
    const std::string address = "https://collector.example/";
    engine::Runtime rt;
    auto& platform = static_cast<engine::HeadlessPlatform&>(
        rt.SetService<engine::Platform>(std::make_unique<engine::HeadlessPlatform>(rt)));
    platform.SetPostResponse(address, {engine::HttpResult::Success, 200, false, ""});
    sdk::events::EventsSettings settings;
    settings.collector.address = address;
    settings.collector.intervalSeconds = 0.0;
    auto& log = rt.SetService<sdk::events::EventLog>(std::make_unique<sdk::events::EventLog>(
        rt, std::make_unique<sdk::events::MemoryEventStore>(), settings));
    // Consent is given and the address answers with 200, so the missing posts below can only come
    // from dataSending being false.
    log.SetCollectionConsent(true);
    auto& sdk = rt.EmplaceService<EventAnalytics>(rt, log, AnalyticsSettings{});
    sdk.Activate({.apiKey = kKey, .dataSending = false});
    rt.RunFrames(30, sdk_test::kFrame);
    sdk.ReportEvent("kept_here", "{}");
    sdk.SendBufferedEvents();
    rt.RunFrames(5, sdk_test::kFrame);
    EXPECT_TRUE(platform.PostRequestsSent().empty());
    EXPECT_EQ(log.Store().Query().size(), 1u);

    // A row from another source, written straight to the log, does get posted. Without this step
    // the empty post list above could just mean that collection never ran.
    log.Write({log.Make("attribution", "collected", "{}")});  // the collector itself works
    rt.RunFrames(5, sdk_test::kFrame);
    ASSERT_EQ(platform.PostRequestsSent().size(), 1u);
    EXPECT_EQ(platform.PostRequestsSent()[0].body.find("kept_here"), std::string::npos);
}

TEST_F(EventAnalyticsTest, AFailingStoreNeverReachesTheGame) {
    EventAnalytics& sdk = Activated();
    s.store->SetFailing(true);
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(sdk.ReportEvent("level_start", "{}"));
        sdk.SendBufferedEvents();
        s.Frames(1);
    }
    s.rt.SendApplicationQuit();
    EXPECT_EQ(catcher.others.size(), 1u) << "one warning, then quiet";
    EXPECT_TRUE(catcher.errors.empty());
    // Each of the 50 events is still held by the log after the quit, so a failing store delays
    // rows but does not lose them here.
    EXPECT_EQ(s.log->UnwrittenCount(), 50u);
}
