/*
 * Exercises a bounded event log that is kept as text: what it discards when full, what survives
 * writing and reading back, and how it treats text it cannot accept. The tests append records
 * built by one helper, then look at the log through its queries, counters and written text. The
 * log numbers the records while appending them, and the new ids also show in the caller's vector.
 */
#include <gtest/gtest.h>

#include "sdk/events/WebEventLog.h"

using namespace sdk::events;

namespace {

std::vector<EventRecord> Events(int count, const std::string& parameters = "{}") {
    std::vector<EventRecord> events;
    for (int i = 0; i < count; ++i) {
        EventRecord r;
        r.timeMs = 1000 + i;
        r.source = "analytics";
        r.name = "e" + std::to_string(i);
        r.parameters = parameters;
        r.run = 1;
        events.push_back(r);
    }
    return events;
}

}  // namespace

TEST(WebEventLogTest, TheOldestEventsMakeRoomAndAreCounted) {
    WebEventLog log(3, 1'000'000);
    auto first = Events(2);
    log.Append(first);
    auto second = Events(3);
    log.Append(second);
    EXPECT_EQ(log.Size(), 3u);
    // Five events pass through a log of three, so 5 - 3 = 2 are dropped.
    EXPECT_EQ(log.Dropped(), 2);
    const auto kept = log.Query({});
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.front().id, 3) << "ids go on; the first two are gone";
    EXPECT_EQ(kept.back().id, 5);

    WebEventLog bySize(1000, 2000);
    auto big = Events(10, "{\"blob\":\"" + std::string(300, 'x') + "\"}");
    bySize.Append(big);
    EXPECT_LE(bySize.Write().size(), 2000u + 400u) << "within about the byte bound";
    EXPECT_GT(bySize.Dropped(), 0);
    EXPECT_EQ(bySize.Size() + static_cast<std::size_t>(bySize.Dropped()), 10u);
}

TEST(WebEventLogTest, TheStoredTextReadsBackWhole) {
    WebEventLog log(2, 1'000'000);
    // The raw UTF-8 bytes and the uneven spacing would show if the parameters were reformatted on
    // the way.
    auto events = Events(3, "{\"a\":\"caf\xc3\xa9\", \"b\" : [1, 2]}");
    events[2].flushed = true;
    log.Append(events);
    log.SetMarker("run", "4");
    WebEventLog read(2, 1'000'000);
    std::string error;
    ASSERT_TRUE(read.Read(log.Write(), error)) << error;
    EXPECT_EQ(read.Query({}), log.Query({}));
    EXPECT_EQ(read.Dropped(), 1);
    EXPECT_EQ(read.Marker("run"), "4");
    auto more = Events(1);
    read.Append(more);
    // Ids 1 to 3 are used up although only two events are still held, so the next id cannot come
    // from the size.
    EXPECT_EQ(more[0].id, 4) << "numbering continues after a reload";
}

TEST(WebEventLogTest, ATextThatIsNotALogIsRefusedAndChangesNothing) {
    WebEventLog log(10, 1'000'000);
    auto events = Events(1);
    log.Append(events);
    for (const char* bad :
         {"", "null", "[]", "{\"format\":2,\"events\":[],\"markers\":{}}",
          "{\"format\":1,\"events\":[{\"id\":\"x\"}],\"markers\":{}}",
          "{\"format\":1,\"events\":[],\"markers\":{\"run\":3}}", "{\"format\":1,\"events\":[]"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(log.Read(bad, error));
        EXPECT_FALSE(error.empty());
        // The event appended before the loop must outlive each refused text.
        EXPECT_EQ(log.Size(), 1u);
    }
}
