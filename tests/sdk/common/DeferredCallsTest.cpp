// Deferred reports run in due order, never early, and a report scheduled by another report waits
// for the next pass even when it is already due.
#include "sdk/common/DeferredCalls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DeferredCallsTest, RunsDueCallsByTimeThenOrderAndKeepsLaterOnesForLater) {
    sdkcommon::DeferredCalls calls;
    std::vector<std::string> ran;
    calls.Schedule(2.0, [&] { ran.push_back("b"); });
    calls.Schedule(1.0, [&] { ran.push_back("a1"); });
    calls.Schedule(1.0, [&] { ran.push_back("a2"); });
    calls.Schedule(5.0, [&] { ran.push_back("late"); });
    calls.RunDue(0.5);
    EXPECT_TRUE(ran.empty());
    calls.RunDue(2.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "a2", "b"}));
    EXPECT_EQ(calls.PendingCount(), 1u);
}

TEST(DeferredCallsTest, ACallScheduledWhileRunningWaitsForTheNextPass) {
    sdkcommon::DeferredCalls calls;
    std::vector<std::string> ran;
    calls.Schedule(1.0, [&] {
        ran.push_back("first");
        calls.Schedule(0.0, [&] { ran.push_back("follow-up"); });
    });
    calls.RunDue(1.0);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    calls.RunDue(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "follow-up"}));
}

}  // namespace
