// Shared bits of the tween tests: exact frames, a log catcher and a colour holder.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenScheduler.h"

namespace tweentest {

// 1/64 s frames are exact in binary: n frames are exactly n/64 s of time.
constexpr double kFrame = 1.0 / 64.0;

inline int Frame(engine::Runtime& rt) {
    return static_cast<int>(rt.Clock().FrameCount());
}

// Collects warnings for the duration of a test.
class LogCatcher {
public:
    LogCatcher() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) {
                lines.emplace_back(line);
            }
        });
    }
    ~LogCatcher() { engine::Log::SetSink({}); }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;
    std::vector<std::string> lines;
};

// A component with a colour, as an image or a sprite has.
struct Tinted : engine::Component {
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

inline engine::Tween TintTo(engine::Runtime& rt, Tinted& t, engine::Color end, float duration) {
    return engine::Tweens(rt).ColorTo(
        t, [&t] { return t.color; }, [&t](engine::Color c) { t.color = c; }, end, duration);
}

}  // namespace tweentest
