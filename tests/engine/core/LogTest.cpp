/*
 * Checks that switching logging off drops Info and Warning but lets Error through. A sink
 * installed in SetUp stores the lines that get past the switch in the fixture's vector.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Line {
    engine::LogLevel level;
    std::string text;
};

class LogSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    // The sink captures this, so it must be removed before the fixture is destroyed, and the
    // switch is shared with later tests.
    void TearDown() override {
        engine::Log::SetEnabled(true);
        engine::Log::SetSink({});
    }
    std::vector<Line> lines;
};

TEST_F(LogSwitchTest, TheSwitchSilencesInformationAndWarningsButNeverErrors) {
    engine::Log::SetEnabled(false);
    engine::Log::Info("quiet");
    engine::Log::Warning("quiet too");
    engine::Log::Error("the save failed");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[0].text, "the save failed");

    engine::Log::SetEnabled(true);
    engine::Log::Info("heard");
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
