/*
 * Checks that an Event calls its subscribers with the raised argument, and that subscriptions may
 * be dropped, added or outlive the event, even from inside a handler.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Event.h"

using engine::Event;
using engine::Subscription;

TEST(EventTest, RaisesEverySubscriberWithTheArgument) {
    Event<double> changed;
    double sum = 0;
    auto a = changed.Subscribe([&](double v) { sum += v; });
    auto b = changed.Subscribe([&](double v) { sum += 2 * v; });
    changed.Raise(1.5);
    EXPECT_DOUBLE_EQ(sum, 4.5);
    a.Reset();
    // Only the second handler is left, adding 2 * 1.0 to 4.5.
    changed.Raise(1.0);
    EXPECT_DOUBLE_EQ(sum, 6.5);
}

TEST(EventTest, UnsubscribingDuringRaiseSkipsTheRemovedHandler) {
    Event<> e;
    int first = 0, second = 0;
    // Declared before the first handler, which captures it by reference, but filled after it, so
    // the first handler runs first.
    Subscription s2;
    auto s1 = e.Subscribe([&] {
        ++first;
        s2.Reset();
    });
    s2 = e.Subscribe([&] { ++second; });
    e.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(EventTest, SubscribingDuringRaiseTakesEffectNextRaise) {
    Event<> e;
    int late = 0;
    std::optional<Subscription> added;
    auto s = e.Subscribe([&] {
        // Subscribes once only; the optional keeps that subscription alive for the second raise.
        if (!added) {
            added.emplace(e.Subscribe([&] { ++late; }));
        }
    });
    e.Raise();
    EXPECT_EQ(late, 0);
    e.Raise();
    EXPECT_EQ(late, 1);
}

TEST(EventTest, SubscriptionMayOutliveItsEventAndEmptyRaiseIsHarmless) {
    Subscription s;
    {
        Event<int> e;
        e.Raise(3);
        s = e.Subscribe([](int) {});
    }
    EXPECT_FALSE(s.Active());
    s.Reset();
}
