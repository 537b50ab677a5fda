/*
 * Checks the text form of an event: one JSON object per line, each line closed by a newline. The
 * tests start from a fixed record, change the member under test and compare either the exact text
 * or what a JSON parser reads back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "sdk/events/EventJsonLines.h"

using sdk::events::EventJsonLines;
using sdk::events::EventRecord;

namespace {

EventRecord Record(std::string parameters) {
    EventRecord r;
    r.id = 7;
    r.timeMs = 1'800'000'000'250;
    r.source = "analytics";
    r.name = "level_start";
    r.parameters = std::move(parameters);
    r.run = 3;
    r.flushed = true;
    return r;
}

}  // namespace

TEST(EventJsonLinesTest, ALineCarriesTheParametersExactlyAsSent) {
    const std::string sent =
        "{\"level_number\":\"0\", \"game_mode\":\"Normal\", \"level_loop\":\"main\", "
        "\"station_count\":\"2\"}";
    // Comparing the whole text also pins the order of the members, which a parsed comparison would
    // not notice.
    EXPECT_EQ(EventJsonLines::Line(Record(sent)),
              "{\"id\":7,\"time\":\"2027-01-15T08:00:00.250Z\",\"run\":3,\"source\":\"analytics\","
              "\"name\":\"level_start\",\"flushed\":true,\"parameters\":" +
                  sent + "}");
}

TEST(EventJsonLinesTest, EveryLineIsOneValidJsonObjectWhateverWasStored) {
    const struct {
        const char* what;
        std::string parameters;
        std::string name;
        nlohmann::json expected;  // the "parameters" member as read back
    } rows[] = {
        {"pretty-printed", "{\n  \"a\": 1\n}", "e", nlohmann::json{{"a", 1}}},
        {"not JSON (a damaged store)", "{\"a\":", "e", "{\"a\":"},
        {"an array, not an object", "[1,2]", "e", "[1,2]"},
        {"a name that is not UTF-8", "{}", "bad\xff", nlohmann::json::object()},
    };
    // Parameters that are a JSON object are embedded as one; anything else goes out as a JSON
    // string holding the original text, so "[1,2]" reads back as a string.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EventRecord r = Record(row.parameters);
        r.name = row.name;
        const std::string text = EventJsonLines::Render({r, r});
        // Two records must give exactly two newlines. Copied verbatim, the pretty-printed row
        // would give six, two inside each record and one after each.
        ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
        const std::string line = text.substr(0, text.find('\n'));
        // With exceptions off, a bad line comes back as discarded and is reported with its text.
        // The parser rejects invalid UTF-8, so the byte 0xff in the name cannot have been passed
        // through.
        const auto parsed = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << line;
        EXPECT_EQ(parsed["parameters"], row.expected);
    }
}

TEST(EventJsonLinesTest, ARecordNotStoredYetHasNoId) {
    EventRecord r = Record("{}");
    // Zero marks a record that no store has numbered; the member is left out instead of being
    // written as 0.
    r.id = 0;
    const auto parsed = nlohmann::json::parse(EventJsonLines::Line(r));
    EXPECT_FALSE(parsed.contains("id"));
    EXPECT_EQ(parsed["run"], 3);
}
