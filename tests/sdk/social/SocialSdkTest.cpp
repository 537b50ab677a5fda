/*
 * Checks the start-up and activation events of the social SDK on a simulated runtime. Init only
 * queues its callback; frames have to run, 0.4 seconds of them here, before the SDK counts as
 * initialised and activations are stored. Without an application id that moment does not come.
 */
#include <gtest/gtest.h>

#include "sdk/social/SocialSdk.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace sdk::social;
using prefs_test::LogCatcher;
using sdk_test::SdkRuntime;
using Row = SdkRuntime::Row;

namespace {

SocialSdk& Make(SdkRuntime& s, std::string appId = "1234567890123456") {
    SocialSettings settings;
    settings.appId = std::move(appId);
    return s.rt.SetService<SocialSdk>(std::make_unique<SocialSdk>(s.rt, *s.log, settings));
}

}  // namespace

TEST(SocialSdkTest, InitialisationCallsEveryWaiterOnceOnTheFrameLoop) {
    SdkRuntime s;
    SocialSdk& sdk = Make(s);
    std::vector<std::string> calls;
    sdk.Init([&] { calls.push_back("first@" + std::to_string(s.rt.Clock().FrameCount())); });
    sdk.Init([&] { calls.push_back("second"); });
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_TRUE(calls.empty());
    s.Seconds(0.4);
    EXPECT_TRUE(sdk.IsInitialized());
    ASSERT_EQ(calls.size(), 2u);
    // The first entry carries a frame number, so only the second is compared as a whole text;
    // together they show that waiters are called in order.
    EXPECT_EQ(calls[1], "second");
    sdk.Init([&] { calls.push_back("after"); });
    EXPECT_EQ(calls.size(), 2u) << "even when done, not inside the call";
    s.Frames(1);
    EXPECT_EQ(calls.back(), "after");
}

TEST(SocialSdkTest, ActivationsCarryTheTrackingFlagOfTheirMoment) {
    LogCatcher catcher;
    SdkRuntime s;
    SocialSdk& sdk = Make(s);
    sdk.ActivateApp();  // before initialisation: refused
    sdk.Init({});
    s.Seconds(0.4);
    sdk.ActivateApp();
    // The flag changes between two activations of the same frame, so each row must hold the value
    // from its own call.
    sdk.SetAdvertiserTrackingEnabled(true);
    sdk.ActivateApp();
    s.Frames(1);
    EXPECT_EQ(s.Stored("social"),
              (std::vector<Row>{{"app_activate", "{\"advertiser_tracking\":false}", false},
                                {"app_activate", "{\"advertiser_tracking\":true}", false}}));
    // The one message belongs to the activation refused before initialisation.
    EXPECT_EQ(catcher.others.size(), 1u);
}

TEST(SocialSdkTest, WithoutAnApplicationIdItNeverStarts) {
    LogCatcher catcher;
    SdkRuntime s;
    SocialSdk& sdk = Make(s, "");
    bool called = false;
    sdk.Init([&] { called = true; });
    // Five times the wait that is enough in the other tests, so a late start would show.
    s.Seconds(2.0);
    EXPECT_FALSE(called);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_EQ(catcher.errors.size(), 1u);
}
