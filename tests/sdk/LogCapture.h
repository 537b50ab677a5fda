// LogCapture — keeps the engine log's lines for a test to read, and restores the sink after.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace sdktest {

class LogCapture {
public:
    LogCapture() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            lines.emplace_back(level, std::string(line));
        });
    }
    ~LogCapture() { engine::Log::SetSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// How many lines of `level` contain `text`.
    int Count(engine::LogLevel level, std::string_view text) const {
        int n = 0;
        for (const auto& [l, line] : lines) {
            n += l == level && line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::vector<std::pair<engine::LogLevel, std::string>> lines;
};

}  // namespace sdktest
