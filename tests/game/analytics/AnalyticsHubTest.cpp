// The hub's own behaviour: the display error without an error object, the debug log of an
// event, a second Init, and events with no hub at all.
#include <gtest/gtest.h>

#include "tests/game/ads/TarnwickWorld.h"

namespace tarnwick_test {
namespace {

using TarnwickAnalytics::AnalyticsManager;

// The three calls cover no ad info and no error, ad info alone, and both. The network name is used
// only when an error object comes with it, so p2 is stored as "unknown" although its info names
// net1.
TEST(AnalyticsHubTest, ADisplayErrorWithoutErrorObjectSaysNullAndUnknown) {
    TarnwickWorld w;
    w.h.RunSeconds(0.5);
    adnet::AdInfo info;
    info.networkName = "net1";
    const adnet::AdError error{adnet::AdErrorCode::RenderFailed, ""};
    AnalyticsManager::OnAdError(nullptr, nullptr, Tarnwick::EAdType::INTER, "p1");
    AnalyticsManager::OnAdError(&info, nullptr, Tarnwick::EAdType::INTER, "p2");
    AnalyticsManager::OnAdError(&info, &error, Tarnwick::EAdType::REWARDED, "p3");
    const auto stored = w.Stored({"ad_display_error"});
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(
        stored[0].parameters,
        R"({"network":"unknown","error_message":"NULL","error_code":"NULL","placement":"p1"})");
    EXPECT_EQ(
        stored[1].parameters,
        R"({"network":"unknown","error_message":"NULL","error_code":"NULL","placement":"p2"})");
    // An empty message is stored as the text "NULL", but the code is still written, as a string
    // and not as a number.
    EXPECT_EQ(stored[2].parameters,
              R"({"network":"net1","error_message":"NULL","error_code":"9","placement":"p3"})");
}

TEST(AnalyticsHubTest, TheDebugLogShowsEachParameterOnItsLine) {
    TarnwickWorld w;
    w.events->m_debugLogsOnDevice = true;
    TarnwickAnalytics::EventParameters parameters;
    parameters["a"] = "text";
    parameters["b"] = 2;
    parameters["c"] = nullptr;
    AnalyticsManager::CustomEvent("debugged", parameters, false);
    // The parameters share one log entry with the event name, in key order: text without quotes,
    // and a null value as the word null.
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Info,
                           "Event: debugged and params: \na: text\nb: 2\nc: null"),
              1);
}

TEST(AnalyticsHubTest, ASecondInitOnlySaysItIsASecond) {
    TarnwickWorld w;
    w.StartReady();
    ASSERT_TRUE(w.hub->Initialized());
    w.hub->Init();
    EXPECT_EQ(w.logs.Count(engine::LogLevel::Error,
                           "Analytics is trying to initialize for the second time"),
              1);
    // Three seconds give a second attribution start time to leave its event, so a count of one
    // shows that the repeated Init started nothing.
    w.h.RunSeconds(3.0);
    EXPECT_EQ(w.Stored({"external_attribution"}).size(), 1u);  // one attribution start
}

TEST(AnalyticsHubTest, WithoutAHubEventsAreDroppedWithAnError) {
    // No TarnwickWorld is built here, so no hub is registered; each of the three static calls must
    // log the same error and return.
    sdktest::LogCapture logs;
    ASSERT_FALSE(AnalyticsManager::Exist());
    AnalyticsManager::CustomEvent("lost", nullptr, true);
    AnalyticsManager::OnAdAvailable(
        Tarnwick::AdInfo("p", Tarnwick::EAdType::REWARDED, true, "available"));
    AnalyticsManager::RateUs(5);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "[Tarnwick] Analytics Manager doesn't exist!"),
              3);
}

TEST(AnalyticsHubTest, ANewHubByInstanceAndASecondHubThatRemovesItself) {
    engine::Harness h;
    sdktest::LogCapture logs;
    // Instance creates a hub when none is registered and logs that as an error; the next call
    // finds the same one.
    AnalyticsManager* bare = AnalyticsManager::Instance(h.Rt());
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "AnalyticsManager wasn't created yet!"), 1);
    EXPECT_EQ(AnalyticsManager::Instance(h.Rt()), bare);
    h.Rt().CreateObject("Second")->AddComponent<AnalyticsManager>();
    h.RunFrames(1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Already have Analytics on scene!"), 1);
    EXPECT_EQ(AnalyticsManager::Registered(), bare);
    // The hub made by Instance has no EventAnalyticsComp beside it, so the event is dropped with
    // an error.
    AnalyticsManager::CustomEvent("no_component", nullptr, false);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Event analytics component is missing"), 1);
}

}  // namespace
}  // namespace tarnwick_test
