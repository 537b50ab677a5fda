/*
 * Checks how the event log numbers its runs, stamps events and copes with a store that refuses
 * them. The log owns its store, so the tests keep a raw pointer to make it fail, fill up or
 * recover while the log is in use. Events are built with Make and handed over with Write; no
 * frames are run, so retries and warnings seen here come from those calls, the constructor or the
 * pause and quit signals.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "sdk/events/EventLog.h"
#include "sdk/events/MemoryEventStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

using prefs_test::LogCatcher;
using namespace sdk::events;

namespace {

// A store the test keeps a hand on after giving it to the log.
struct Fixture {
    engine::Runtime rt;
    // Borrowed from the log, which owns the store; it must not be used once the log is gone.
    MemoryEventStore* store = nullptr;
    EventLog* log = nullptr;

    explicit Fixture(EventsSettings settings = {}) {
        auto owned = std::make_unique<MemoryEventStore>();
        // Taken before the unique_ptr is moved into the log, after which owned is null.
        store = owned.get();
        rt.SetCalendar(std::make_unique<engine::ManualCalendar>());
        log = &rt.SetService<EventLog>(std::make_unique<EventLog>(rt, std::move(owned), settings));
    }
    void Write(const std::string& name) { log->Write({log->Make("analytics", name, "{}")}); }
    std::vector<std::string> StoredNames() const {
        std::vector<std::string> names;
        for (const auto& r : store->Query()) {
            names.push_back(r.name);
        }
        return names;
    }
};

}  // namespace

TEST(EventLogTest, EachRunGetsTheNextNumberAndEventsCarryIt) {
    auto store = std::make_unique<MemoryEventStore>();
    // The marker holds the last run as text. Constructing the log reads 41, takes 42 and writes it
    // back at once, so the next run would get 43.
    store->SetMarker("run", "41");
    engine::Runtime rt;
    rt.SetCalendar(std::make_unique<engine::ManualCalendar>());
    EventLog log(rt, std::move(store));
    EXPECT_EQ(log.Run(), 42);
    EXPECT_EQ(log.Store().Marker("run"), "42");
    const EventRecord r = log.Make("social", "app_activate", "{}", true);
    EXPECT_EQ(r.run, 42);
    EXPECT_EQ(r.timeMs, 1'800'000'000'000) << "the runtime's calendar";
    EXPECT_EQ(r.source, "social");
    EXPECT_TRUE(r.flushed);
}

TEST(EventLogTest, AFailingStoreIsReportedOnceAndGetsTheEventsInOrderWhenItRecovers) {
    LogCatcher catcher;
    Fixture f;
    f.store->SetFailing(true);
    f.Write("a");
    f.Write("b");
    f.Write("c");
    EXPECT_EQ(f.log->UnwrittenCount(), 3u);
    EXPECT_TRUE(f.StoredNames().empty());
    ASSERT_EQ(catcher.others.size(), 1u) << "one warning for the whole run";
    EXPECT_NE(catcher.others[0].find("event store in memory"), std::string::npos);
    EXPECT_TRUE(catcher.errors.empty()) << "analytics, not the player's data";

    // Recovery needs no timer: the next Write stores the held a, b and c ahead of d, which keeps
    // the order.
    f.store->SetFailing(false);
    f.Write("d");
    EXPECT_EQ(f.StoredNames(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(f.log->UnwrittenCount(), 0u);
    EXPECT_EQ(catcher.others.size(), 1u);
}

TEST(EventLogTest, WhatAStoreKeepsRefusingIsBoundedAndTheLossCounted) {
    LogCatcher catcher;
    EventsSettings settings;
    settings.unwrittenLimit = 2;
    Fixture f(settings);
    f.store->SetCapacity(1);
    f.Write("a");  // fits
    // The store is full after a, and two events may wait. d pushes out b and e pushes out c, so d
    // and e are held and two are lost.
    for (const char* name : {"b", "c", "d", "e"}) {
        f.Write(name);
    }
    EXPECT_EQ(f.StoredNames(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(f.log->UnwrittenCount(), 2u);
    EXPECT_EQ(f.log->LostCount(), 2);
    f.store->SetCapacity(std::nullopt);
    f.Write("f");
    EXPECT_EQ(f.StoredNames(), (std::vector<std::string>{"a", "d", "e", "f"})) << "the newest kept";
}

TEST(EventLogTest, PauseAndQuitAskTheBufferingSdksFirst) {
    Fixture f;
    int asked = 0;
    // The subscriber writes from inside the notification, so the log has to accept a Write while
    // it is handling a pause or a quit.
    auto subscription = f.log->BuffersDue().Subscribe([&] {
        ++asked;
        f.Write("buffered");
    });
    f.rt.SendApplicationPause(false);
    EXPECT_EQ(asked, 0) << "resuming writes nothing";
    f.rt.SendApplicationPause(true);
    f.rt.SendApplicationQuit();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(f.StoredNames(), (std::vector<std::string>{"buffered", "buffered"}));
}

TEST(EventLogTest, AStoreThatCannotKeepTheRunNumberStillTakesEvents) {
    LogCatcher catcher;
    auto store = std::make_unique<MemoryEventStore>();
    MemoryEventStore* raw = store.get();
    raw->SetFailing(true);
    engine::Runtime rt;
    EventLog log(rt, std::move(store));
    // Run 0 stands for a number that could not be kept. The constructor warns and carries on, so
    // events are still taken once the store works.
    EXPECT_EQ(log.Run(), 0);
    EXPECT_EQ(catcher.others.size(), 1u);
    raw->SetFailing(false);
    log.Write({log.Make("analytics", "a", "{}")});
    EXPECT_EQ(raw->Query().size(), 1u);
}
