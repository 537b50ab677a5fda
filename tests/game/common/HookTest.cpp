// The hook type every part connects through: handlers in connection order, disconnection at any
// time (during a call too), value hooks with one provider and a neutral answer, copies that
// start empty, connections that outlive their hook.
#include "game/common/Hook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::Hook;
using game::HookConnection;

TEST(HookTest, CallsEveryHandlerInConnectionOrderUntilItIsDisconnected) {
    Hook<void(int, const std::string&)> hook;
    hook(1, "nobody");  // nothing connected: nothing happens
    EXPECT_FALSE(hook.Connected());

    std::vector<std::string> calls;
    HookConnection first = hook.Connect([&](int n, const std::string& s) {
        calls.push_back("first " + std::to_string(n) + " " + s);
    });
    HookConnection second = hook.Connect(
        [&](int n, const std::string&) { calls.push_back("second " + std::to_string(n)); });
    hook(2, "both");
    first.Disconnect();
    EXPECT_FALSE(first.Connected());
    EXPECT_TRUE(second.Connected());
    hook(3, "one");
    first.Disconnect();  // twice: nothing more
    second.Disconnect();
    EXPECT_FALSE(hook.Connected());
    hook(4, "none");
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2 both", "second 2", "second 3"}));
}

TEST(HookTest, ConnectingOrDisconnectingDuringACallTakesEffectAsTheEngineEventsDo) {
    Hook<void()> hook;
    std::vector<std::string> calls;
    HookConnection later;
    HookConnection self;
    self = hook.Connect([&] {
        calls.push_back("self");
        self.Disconnect();   // removes itself while it runs
        later.Disconnect();  // a later handler is not called in this call
        hook.Connect([&] { calls.push_back("added"); });  // first called by the next call
    });
    later = hook.Connect([&] { calls.push_back("later"); });
    hook();
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
    hook();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(HookTest, AHandlerMayDestroyTheHooksOwner) {
    struct Owner {
        Hook<void()> done;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    owner->done.Connect([&] { owner.reset(); });
    owner->done.Connect([&] { ++after; });  // still called: the call keeps its handlers
    owner->done();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1);
}

TEST(HookTest, AValueHookAnswersItsProviderOrItsNeutralValue) {
    Hook<float()> modifier{1.0f};
    EXPECT_FLOAT_EQ(modifier(), 1.0f);
    HookConnection bonus = modifier.Connect([] { return 3.0f; });
    EXPECT_FLOAT_EQ(modifier(), 3.0f);

    // A second provider replaces the first, which reads as disconnected and cannot remove it.
    HookConnection other = modifier.Connect([] { return 2.0f; });
    EXPECT_FALSE(bonus.Connected());
    bonus.Disconnect();
    EXPECT_FLOAT_EQ(modifier(), 2.0f);
    other.Disconnect();
    EXPECT_FLOAT_EQ(modifier(), 1.0f);

    Hook<const int*()> station;  // a pointer's neutral value is nullptr
    EXPECT_EQ(station(), nullptr);
}

TEST(HookTest, ACopyStartsWithoutHandlersAndKeepsTheNeutralValue) {
    Hook<void()> calls;
    int original = 0;
    calls.Connect([&] { ++original; });
    Hook<void()> callsCopy(calls);
    callsCopy();
    EXPECT_FALSE(callsCopy.Connected());
    EXPECT_EQ(original, 0);

    Hook<float()> value{1.0f};
    value.Connect([] { return 3.0f; });
    const Hook<float()> valueCopy(value);
    EXPECT_FLOAT_EQ(valueCopy(), 1.0f);
}

TEST(HookTest, AConnectionOutlivesItsHookSafely) {
    HookConnection connection;
    {
        Hook<void()> hook;
        connection = hook.Connect([] {});
        EXPECT_TRUE(connection.Connected());
    }
    EXPECT_FALSE(connection.Connected());
    connection.Disconnect();
}

}  // namespace
