/*
 * Drives the revenue SDK on a simulated runtime: a dependency check that answers some frames
 * later, events that end up as stored rows, and consent changes that are stored as events too. The
 * usual order is to make the service with a chosen status, ask for the check, let 0.6 seconds of
 * frames pass and then log; one test sets consent too early to show that it is ignored. Rows are
 * read back after one more frame, and the log catcher counts the messages left by refused or odd
 * calls.
 */
#include <gtest/gtest.h>

#include "sdk/revenue/RevenueAnalytics.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace sdk::revenue;
using prefs_test::LogCatcher;
using sdk_test::SdkRuntime;
using Row = SdkRuntime::Row;

namespace {

// The runtime owns the service, so the returned reference is good for as long as `s` lives.
RevenueAnalytics& Make(SdkRuntime& s, DependencyStatus status) {
    RevenueSettings settings;
    settings.dependencyStatus = status;
    return s.rt.SetService<RevenueAnalytics>(
        std::make_unique<RevenueAnalytics>(s.rt, *s.log, settings));
}

}  // namespace

TEST(RevenueAnalyticsTest, TheDependencyAnswerComesLaterAndDecidesWhetherThereIsAnInstance) {
    for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::Missing,
                                    DependencyStatus::UpdateRequired, DependencyStatus::Other}) {
        SCOPED_TRACE(std::string(DependencyStatusName(status)));
        LogCatcher catcher;
        SdkRuntime s;
        RevenueAnalytics& sdk = Make(s, status);
        std::vector<DependencyStatus> answers;
        sdk.CheckAndFixDependencies([&](DependencyStatus got) {
            EXPECT_EQ(s.rt.CurrentPhase(), engine::FramePhase::Input);
            answers.push_back(got);
        });
        // Neither the answer nor the instance may be there before a frame has run, even when the
        // dependency is available.
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(sdk.DefaultInstance(), nullptr);
        s.Seconds(0.6);
        EXPECT_EQ(answers, std::vector<DependencyStatus>{status});
        const bool available = status == DependencyStatus::Available;
        EXPECT_EQ(sdk.DefaultInstance() != nullptr, available);
        sdk.LogEvent("ad_impression", {{"value", 0.5}});
        s.Frames(1);
        // An available dependency gives one row and no message; the other three statuses give no
        // row and one message about the refused event.
        EXPECT_EQ(s.Stored("revenue").size(), available ? 1u : 0u);
        EXPECT_EQ(catcher.others.size(), available ? 0u : 1u);
    }
}

TEST(RevenueAnalyticsTest, EventsKeepTheirParametersInOrderAndCollectionOffDropsThem) {
    LogCatcher catcher;
    SdkRuntime s;
    RevenueAnalytics& sdk = Make(s, DependencyStatus::Available);
    sdk.CheckAndFixDependencies({});
    s.Seconds(0.6);
    // `value` comes twice: the first, 0.000125, keeps its place and the later 1.0 is left out. NaN
    // has no JSON form and is stored as null.
    sdk.LogEvent("ad_impression", {{"ad_platform", std::string("Mediation")},
                                   {"ad_source", std::string("net1")},
                                   {"ad_unit_name", std::string("Rewarded \"main\"")},
                                   {"ad_format", std::string("REWARDED")},
                                   {"value", 0.000125},
                                   {"currency", std::string("USD")},
                                   {"value", 1.0},
                                   {"nan", std::nan("")}});
    // Collection goes off and on again before a frame runs, so an event must be judged when it is
    // logged; judged at storing time, "dropped" would get through.
    sdk.SetAnalyticsCollectionEnabled(false);
    sdk.LogEvent("dropped", {});
    sdk.SetAnalyticsCollectionEnabled(true);
    s.Frames(1);
    EXPECT_EQ(
        s.Stored("revenue"),
        (std::vector<Row>{{"ad_impression",
                           "{\"ad_platform\":\"Mediation\",\"ad_source\":\"net1\","
                           "\"ad_unit_name\":\"Rewarded \\\"main\\\"\",\"ad_format\":"
                           "\"REWARDED\",\"value\":0.000125,\"currency\":\"USD\",\"nan\":null}",
                           false}}));
    EXPECT_EQ(catcher.others.size(), 1u) << "the repeated name";
}

TEST(RevenueAnalyticsTest, ConsentIsKeptPerKindAndWrittenAsAnUpdate) {
    SdkRuntime s;
    RevenueAnalytics& sdk = Make(s, DependencyStatus::Available);
    sdk.SetConsent({{ConsentKind::AdStorage, ConsentStatus::Granted}});  // too early: ignored
    EXPECT_EQ(sdk.Consent(ConsentKind::AdStorage), std::nullopt);
    sdk.CheckAndFixDependencies({});
    s.Seconds(0.6);
    sdk.SetConsent({{ConsentKind::AdStorage, ConsentStatus::Denied},
                    {ConsentKind::AdPersonalization, ConsentStatus::Denied},
                    {ConsentKind::AdUserData, ConsentStatus::Denied}});
    s.Frames(1);
    EXPECT_EQ(sdk.Consent(ConsentKind::AdUserData), ConsentStatus::Denied);
    // A kind that was never set reads as nullopt, which is different from denied.
    EXPECT_EQ(sdk.Consent(ConsentKind::AnalyticsStorage), std::nullopt);
    // The three kinds share one row in the order given, and the early call has left no row of its
    // own.
    EXPECT_EQ(s.Stored("revenue"),
              (std::vector<Row>{{"consent_update",
                                 "{\"ad_storage\":\"denied\",\"ad_personalization\":\"denied\","
                                 "\"ad_user_data\":\"denied\"}",
                                 false}}));
}
