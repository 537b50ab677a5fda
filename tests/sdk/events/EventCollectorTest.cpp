/*
 * Checks when stored events leave the machine for a collector address and what becomes of a batch
 * that fails. The fixture installs a headless platform that records POST requests and answers with
 * a preset result, so a typical test sets the reply, makes a log, grants consent, reports events
 * and then runs frames. Time there is the runtime's own, advanced by kFrame per frame, so waits of
 * seconds take no real time. The last test uses the desktop platform and real sockets instead, and
 * so has to sleep between frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "sdk/events/EventLog.h"
#include "sdk/events/MemoryEventStore.h"
#include "tests/engine/platform/LoopbackHttpServer.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

using prefs_test::LogCatcher;
using namespace sdk::events;

namespace {

constexpr double kFrame = 1.0 / 60.0;
const std::string kAddress = "https://collector.example/events";

class EventCollectorTest : public ::testing::Test {
protected:
    EventCollectorTest() {
        // The runtime takes ownership; this pointer only borrows the platform, so that tests can
        // preset replies and read the recorded requests.
        platform = &static_cast<engine::HeadlessPlatform&>(
            rt.SetService<engine::Platform>(std::make_unique<engine::HeadlessPlatform>(rt)));
    }
    EventLog& MakeLog(CollectorSettings collector) {
        EventsSettings settings;
        settings.collector = std::move(collector);
        return rt.SetService<EventLog>(
            std::make_unique<EventLog>(rt, std::make_unique<MemoryEventStore>(), settings));
    }
    // Small numbers that keep the triggers apart: a third event fills a batch, a lone one waits 1
    // s, and retry waits start at 2 s and stop growing at 5 s.
    static CollectorSettings Configured() {
        CollectorSettings c;
        c.address = kAddress;
        c.batchEvents = 3;
        c.intervalSeconds = 1.0;
        c.retryFirstSeconds = 2.0;
        c.retryMostSeconds = 5.0;
        return c;
    }
    // Makes one Write call per event. The numbering runs on through next, so a second Report in
    // the same test continues with new names instead of starting again at e0.
    void Report(EventLog& log, int count) {
        for (int i = 0; i < count; ++i) {
            log.Write({log.Make("analytics", "e" + std::to_string(next++), "{\"n\":1}")});
        }
    }
    // The event names of each POST body, in order.
    std::vector<std::vector<std::string>> Posted() const {
        // A name is taken only from a line that ends in '\n', so a body without its final newline
        // would come back short and fail the comparison. A line that is not JSON makes parse
        // throw, which fails the test too.
        std::vector<std::vector<std::string>> batches;
        for (const auto& post : platform->PostRequestsSent()) {
            std::vector<std::string> names;
            std::size_t start = 0;
            for (std::size_t end; (end = post.body.find('\n', start)) != std::string::npos;
                 start = end + 1) {
                names.push_back(
                    nlohmann::json::parse(post.body.substr(start, end - start))["name"]);
            }
            batches.push_back(names);
        }
        return batches;
    }

    LogCatcher catcher;
    engine::Runtime rt;
    engine::HeadlessPlatform* platform = nullptr;
    int next = 0;
};

}  // namespace

TEST_F(EventCollectorTest, NothingLeavesTheMachineWithoutBothAnAddressAndConsent) {
    EventLog& unconfigured = MakeLog({});
    unconfigured.SetCollectionConsent(true);
    Report(unconfigured, 10);
    rt.RunFrames(120, kFrame);
    EXPECT_TRUE(platform->PostRequestsSent().empty()) << "no address";

    // Ten events are more than three batches of 3, and 120 frames are 2 s against an interval of 1
    // s, so both triggers would have fired. Consent is the one thing held back.
    EventLog& noConsent = MakeLog(Configured());
    Report(noConsent, 10);
    rt.RunFrames(120, kFrame);
    EXPECT_TRUE(platform->PostRequestsSent().empty()) << "no consent";
    // Consent does not reach back: the ten earlier events stay out of the queue, though the local
    // store still holds them.
    noConsent.SetCollectionConsent(true);
    rt.RunFrames(120, kFrame);
    EXPECT_TRUE(platform->PostRequestsSent().empty()) << "what came before consent stays local";
    EXPECT_EQ(noConsent.Store().Query().size(), 10u);
}

TEST_F(EventCollectorTest, FullBatchesGoAtOnceAndARestAfterTheInterval) {
    platform->SetPostResponse(kAddress, {engine::HttpResult::Success, 204, false, ""});
    EventLog& log = MakeLog(Configured());
    log.SetCollectionConsent(true);
    // e0 to e2 fill a batch and e3 is left over. The checks fall at 3 frames (0.05 s), 33 frames
    // (0.55 s, before the 1 s interval) and 73 frames (about 1.2 s, after it).
    Report(log, 4);
    rt.RunFrames(3, kFrame);
    ASSERT_EQ(Posted(), (std::vector<std::vector<std::string>>{{"e0", "e1", "e2"}}));
    EXPECT_EQ(platform->PostRequestsSent()[0].contentType, "application/x-ndjson");
    rt.RunFrames(30, kFrame);
    EXPECT_EQ(Posted().size(), 1u) << "the fourth waits for its interval";
    rt.RunFrames(40, kFrame);
    EXPECT_EQ(Posted().back(), std::vector<std::string>{"e3"});
    // Counts events, not requests: 3 + 1 over two POSTs.
    EXPECT_EQ(log.Collector().SentCount(), 4);
    EXPECT_EQ(log.Collector().QueuedCount(), 0u);
}

TEST_F(EventCollectorTest, ADownCollectorIsRetriedWithGrowingWaitsAndNeverLosesTheBatch) {
    platform->SetPostResponse(kAddress, {engine::HttpResult::ConnectionError, 0, false, "refused"});
    EventLog& log = MakeLog(Configured());
    log.SetCollectionConsent(true);
    Report(log, 3);
    std::vector<double> triedAt;
    std::size_t seen = 0;
    // 20 s of frames. With tries at about 0, 2, 6, 11 and 16 s, five fit and a sixth would come at
    // about 21 s.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        rt.Tick(kFrame);
        // A grown request count marks a new try, stamped with the clock of the frame that made it.
        // Tries land on frame boundaries, hence the tolerance of three frames (0.05 s) below.
        if (platform->PostRequestsSent().size() != seen) {
            seen = platform->PostRequestsSent().size();
            triedAt.push_back(rt.Clock().UnscaledTimeAsDouble());
        }
    }
    // Waits of 2, 4, then the most, 5 s.
    ASSERT_GE(triedAt.size(), 5u);
    const double waits[] = {2.0, 4.0, 5.0, 5.0};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(triedAt[i + 1] - triedAt[i], waits[i], 3 * kFrame) << "wait " << i;
    }
    // Five failed tries in a row give a single warning, so an outage does not fill the log.
    EXPECT_EQ(catcher.others.size(), 1u) << "one warning";
    EXPECT_EQ(log.Collector().QueuedCount(), 3u);

    platform->SetPostResponse(kAddress, {engine::HttpResult::Success, 200, false, ""});
    // 6 s is longer than the longest wait of 5 s, so the next try is sure to fall inside it.
    rt.RunFrames(60 * 6, kFrame);
    EXPECT_EQ(log.Collector().SentCount(), 3);
    EXPECT_EQ(Posted().back(), (std::vector<std::string>{"e0", "e1", "e2"})) << "the same batch";
    EXPECT_EQ(log.Collector().FailuresInARow(), 0);
}

TEST_F(EventCollectorTest, ARefusedBatchIsDroppedSoTheRestCanGo) {
    // An HTTP status such as 413 means the server was reached and said no, so the batch is given
    // up. A connection error, as in the test before, keeps it queued.
    platform->SetPostResponse(kAddress,
                              {engine::HttpResult::ProtocolError, 413, false, "HTTP status 413"});
    EventLog& log = MakeLog(Configured());
    log.SetCollectionConsent(true);
    Report(log, 3);
    rt.RunFrames(3, kFrame);
    EXPECT_EQ(log.Collector().DroppedCount(), 3);
    platform->SetPostResponse(kAddress, {engine::HttpResult::Success, 200, false, ""});
    // Three frames are far less than the first retry wait of 2 s, so this also shows that a
    // refused batch does not hold back the next one.
    Report(log, 3);
    rt.RunFrames(3, kFrame);
    EXPECT_EQ(log.Collector().SentCount(), 3);
}

TEST_F(EventCollectorTest, TheQueueIsBoundedAndWithdrawnConsentEmptiesIt) {
    CollectorSettings settings = Configured();
    // Six events against a limit of 4 leave 4 queued and 2 dropped. The large batch size and
    // interval keep the queue from being sent, and the counts are read before any frame runs.
    settings.queueLimit = 4;
    settings.batchEvents = 100;
    settings.intervalSeconds = 1000.0;
    EventLog& log = MakeLog(settings);
    log.SetCollectionConsent(true);
    Report(log, 6);
    EXPECT_EQ(log.Collector().QueuedCount(), 4u);
    EXPECT_EQ(log.Collector().DroppedCount(), 2);
    log.SetCollectionConsent(false);
    EXPECT_EQ(log.Collector().QueuedCount(), 0u);
    // A pause normally sends what is queued, so this proves that withdrawing consent really
    // emptied the queue.
    rt.SendApplicationPause(true);
    rt.RunFrames(3, kFrame);
    EXPECT_TRUE(platform->PostRequestsSent().empty());
}

TEST_F(EventCollectorTest, PauseSendsWhatIsQueuedWithoutWaitingForTheInterval) {
    CollectorSettings settings = Configured();
    settings.intervalSeconds = 1000.0;
    platform->SetPostResponse(kAddress, {engine::HttpResult::Success, 200, false, ""});
    EventLog& log = MakeLog(settings);
    log.SetCollectionConsent(true);
    // Two events are below the batch size of 3 and the interval is 1000 s, so neither trigger can
    // fire before the pause.
    Report(log, 2);
    rt.RunFrames(10, kFrame);
    EXPECT_TRUE(platform->PostRequestsSent().empty());
    rt.SendApplicationPause(true);
    // No frame runs after the pause, so the request has to be made within the pause call itself.
    EXPECT_EQ(Posted(), (std::vector<std::vector<std::string>>{{"e0", "e1"}}));
}

// The real network path: libcurl against a loopback server, and against one that is down.
TEST(EventCollectorLoopbackTest, BatchesReachARealServerAndADownOneIsRetried) {
    LogCatcher catcher;
    rushline_test::LoopbackHttpServer server;
    const std::string down =
        "http://127.0.0.1:" + std::to_string(rushline_test::LoopbackHttpServer::ClosedPort()) +
        "/collect";
    engine::Runtime rt;
    rt.SetService<engine::Platform>(
        std::make_unique<engine::DesktopPlatform>(rt, engine::AppInfo{"com.rushline.test", "1"}));
    // Two events match the batch size of 2, so the batch is due without waiting for an interval.
    // The retry wait of 0.05 s is three frames, which lets the failures add up quickly.
    auto makeLog = [&](const std::string& address) {
        EventsSettings settings;
        settings.collector.address = address;
        settings.collector.batchEvents = 2;
        settings.collector.retryFirstSeconds = 0.05;
        settings.collector.retryMostSeconds = 0.05;
        auto log = std::make_unique<EventLog>(rt, std::make_unique<MemoryEventStore>(), settings);
        log->SetCollectionConsent(true);
        log->Write({log->Make("analytics", "level_start", "{\"level_number\":\"0\", \"x\":1}"),
                    log->Make("revenue", "ad_impression", "{\"value\":0.25}")});
        return log;
    };
    auto up = makeLog(server.Url("/ok"));
    auto unreachable = makeLog(down);
    // Stops as soon as both logs have got where they should. The bound of 3000 rounds, each
    // sleeping at least 2 ms, ends the loop if one never does, and the checks below then fail.
    for (int i = 0; i < 3000 && (up->Collector().SentCount() < 2 ||
                                 unreachable->Collector().FailuresInARow() < 3);
         ++i) {
        rt.Tick(kFrame);  // every frame returns at once: nothing waits for the network
        // These logs are held by the test and not given to SetService, so it passes them the Input
        // phase itself.
        up->OnPhase(engine::FramePhase::Input);
        unreachable->OnPhase(engine::FramePhase::Input);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(up->Collector().SentCount(), 2);
    ASSERT_EQ(server.Bodies().size(), 1u);
    const std::string body = server.Bodies()[0];
    // The space after the comma survives, so the parameters are copied as text and not parsed and
    // written anew.
    EXPECT_NE(body.find("\"parameters\":{\"level_number\":\"0\", \"x\":1}}\n"), std::string::npos)
        << body;
    EXPECT_NE(body.find("\"source\":\"revenue\""), std::string::npos);
    EXPECT_TRUE(body.starts_with("{\"id\":1,")) << "stored events go out with their store id";
    EXPECT_GE(unreachable->Collector().FailuresInARow(), 3);
    EXPECT_EQ(unreachable->Collector().QueuedCount(), 2u) << "kept for the next try";
    EXPECT_EQ(unreachable->Store().Query().size(), 2u) << "the local store has them anyway";
}
