// FrameClock — the runtime's game and unscaled clocks, advanced once per frame.
//
// Game time is scaled by `timeScale` and each frame's scaled step is capped at
// `maximumDeltaTime` (1/3 s), so a frame after a hidden window does not jump the
// simulation. Unscaled time is neither scaled nor capped. Seconds throughout.
#pragma once

#include <cstdint>

namespace engine {

class FrameClock {
public:
    /// Seconds of game time since start (float, as components compare it).
    float Time() const { return static_cast<float>(time_); }
    /// Seconds of game time of the current frame.
    float DeltaTime() const { return deltaTime_; }
    float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double TimeAsDouble() const { return time_; }
    double UnscaledTimeAsDouble() const { return unscaledTime_; }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    /// Frames per second the loop paces to; 0 or less means as fast as possible.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    /// Number of frames started so far; the first frame is 1.
    std::int64_t FrameCount() const { return frameCount_; }

    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    /// Starts a new frame that lasted `realSeconds` of wall time.
    void Advance(double realSeconds);

private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    int targetFrameRate_ = -1;
    std::int64_t frameCount_ = 0;
};

}  // namespace engine
