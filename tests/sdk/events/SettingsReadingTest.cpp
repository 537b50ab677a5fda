// A settings member out of its range names the range, its bounds with six significant digits.
#include "sdk/events/SettingsReading.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"

namespace {

// Turns the outcome into text so that a table of checks can compare it: the reason of the
// AssetError, or "accepted" when nothing is thrown. The value read is ignored.
std::string Refusal(const char* json, double low, double high) {
    try {
        sdk::events::ReadSeconds(engine::JsonReader::Parse(json, "test.json"), "wait", 1.0, low,
                                 high);
    } catch (const engine::AssetError& error) {
        return error.Reason();
    }
    return "accepted";
}

TEST(SettingsReadingTest, SecondsOutOfRangeNameTheRange) {
    EXPECT_EQ(Refusal(R"({"wait": 5})", 0.0, 600.0), "accepted");
    EXPECT_EQ(Refusal(R"({})", 0.0, 600.0), "accepted");
    // 86400 prints in full, but from 1e6 upwards six digits no longer hold the whole part and the
    // exponent form takes over, so 1234567 becomes 1.23457e+06.
    EXPECT_EQ(Refusal(R"({"wait": 0.05})", 0.1, 86400.0), "must be seconds from 0.1 to 86400");
    EXPECT_EQ(Refusal(R"({"wait": -1})", 0.25, 1e6), "must be seconds from 0.25 to 1e+06");
    EXPECT_EQ(Refusal(R"({"wait": 2e7})", 0.0, 1234567.0), "must be seconds from 0 to 1.23457e+06");
}

}  // namespace
