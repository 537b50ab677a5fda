// Analytics that cannot write or send never stop the game: a session (consent, a rewarded ad,
// an interstitial, a minute of play) on an event store that fails, one that is full, and with a
// collector that is down; what could not be written is kept and written once the store is back.
#include <gtest/gtest.h>

#include "game/analytics/AnalyticSystem.h"
#include "tests/game/ads/TarnwickWorld.h"

namespace tarnwick_test {
namespace {

using Tarnwick::EAdType;

sdk::events::MemoryEventStore& Memory(TarnwickWorld& w) {
    return static_cast<sdk::events::MemoryEventStore&>(*w.store);
}

/// Plays the session and checks that every part of it worked.
void PlaySession(TarnwickWorld& w) {
    w.StartReady();
    CallbackLog callback;
    engine::GameObject* button = w.h.Rt().CreateObject("Button");
    ASSERT_EQ(AdsManager::ShowRewarded(button, callback.Record(), "revive"), Code::OK);
    ASSERT_TRUE(w.RunUntil([&] { return !callback.results.empty(); }, 10.0));
    w.CloseCard();
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::HasLoadedAd(EAdType::INTER, false); }, 5.0));
    ASSERT_EQ(AdsManager::ShowInter(button, callback.Record(), "upgrade"), Code::OK);
    w.CloseCard();
    w.h.RunSeconds(60.0);
    w.h.Rt().SendApplicationPause(true);
    w.h.Rt().SendApplicationPause(false);
    w.h.RunFrames(2);
    EXPECT_EQ(callback.results, (std::vector<bool>{true, true}));
    EXPECT_GT(w.playtime->TotalPlaytimeSec(), 60.0);
}

TEST(AnalyticsFailureTest, AStoreThatFailsOrIsFullLeavesTheGameAsItWas) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "failing");
        TarnwickWorld w;
        if (full) {
            Memory(w).SetCapacity(0);
        } else {
            Memory(w).SetFailing(true);
        }
        PlaySession(w);
        EXPECT_GT(Memory(w).RefusedAppends(), 1);
        EXPECT_GT(w.sdks.log->UnwrittenCount(), 10u);
        EXPECT_EQ(w.logs.Count(engine::LogLevel::Warning, "event store in memory"), 1)
            << "said once";

        // Back again: what was kept comes first, in order.
        Memory(w).SetCapacity(std::nullopt);
        Memory(w).SetFailing(false);
        game::AnalyticSystem::OnRateUs(w.h.Rt(), true);
        w.h.Rt().SendApplicationPause(true);
        EXPECT_EQ(w.sdks.log->UnwrittenCount(), 0u);
        const std::vector<std::string> names = w.StoredNames();
        ASSERT_FALSE(names.empty());
        EXPECT_NE(std::find(names.begin(), names.end(), "video_ads_watch"), names.end());
        EXPECT_EQ(names.back(), "rate_us");
    }
}

constexpr const char* kCollector = "http://127.0.0.1:9/events";

/// Events are also sent to a collector on this machine.
WorldOptions WithCollector() {
    WorldOptions options;
    options.sdkTune = [](sdk::SdkSettings& s) {
        s.events.collector.address = kCollector;
        s.events.collector.intervalSeconds = 1.0;
    };
    return options;
}

TEST(AnalyticsFailureTest, ACollectorThatIsDownLeavesTheGameAsItWas) {
    TarnwickWorld w(WithCollector());
    w.platform->SetPostResponse(
        kCollector, {engine::HttpResult::ConnectionError, 0, false, "connection refused"});
    w.h.RunSeconds(0.5);
    EXPECT_TRUE(w.platform->PostRequestsSent().empty()) << "nothing leaves before consent";
    PlaySession(w);
    EXPECT_FALSE(w.platform->PostRequestsSent().empty());
    EXPECT_FALSE(w.StoredNames().empty());  // the local store has every event all the same
}

TEST(AnalyticsFailureTest, APlayerWhoDeclinesSendsNothingToTheCollector) {
    TarnwickWorld w(WithCollector());
    w.AnswerConsentForm(kDeclineButton);
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::Ready(); }, 2.0));
    w.h.RunSeconds(30.0);
    w.h.Rt().SendApplicationPause(true);
    EXPECT_TRUE(w.platform->PostRequestsSent().empty());
    EXPECT_FALSE(w.sdks.log->Collector().Consent());
}

}  // namespace
}  // namespace tarnwick_test
