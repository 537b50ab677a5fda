// Log — the engine's three-level log with one switch that silences it.
//
// Lines go to a sink (standard error by default; tests install their own). The switch silences
// the information and warning tiers only: errors always reach the sink, because an error is
// what a player or a developer must hear of (a save that failed, a value that was replaced).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    /// The one switch: false drops information and warning lines; error lines still pass.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    /// Replaces the sink; an empty function restores standard error.
    static void SetSink(Sink sink);
};

}  // namespace engine
