// DesktopLoop — the desktop game's main loop: window events → Tick → present, paced to the
// frame rate, and asleep while the window is minimised.
//
// Each turn handles the window's events first. While the window is minimised the turn sleeps on
// them instead: no Tick, nothing drawn or presented (the window already sent the game its pause
// event), and the time asleep is not handed to the next frame. A run of a fixed number of frames
// (a test or a replay) goes on ticking, so it ends where it was told to. Otherwise a turn runs
// one frame of the runtime, presents it only when the render system drew a new picture (a still
// screen costs no GPU frame), and sleeps until the next frame is due. The counts say what the
// loop did, for tests and tools.
#pragma once

#include <chrono>
#include <csignal>
#include <functional>

namespace engine {

class DesktopWindow;
class Runtime;

struct DesktopLoopOptions {
    long frames = 0;         ///< stop after this many frames; 0: until closed or quit
    bool fixedStep = false;  ///< every frame lasts `fixedStepSeconds` of game time
    double fixedStepSeconds = 1.0 / 60.0;
    bool paced = true;  ///< sleep to the target frame rate (`defaultFrameRate` when none is set)
    int defaultFrameRate = 60;
    double minimizedWaitSeconds = 0.5;  ///< one sleep on window events while minimised
};

/// What the loop did so far.
struct DesktopLoopCounts {
    long frames = 0;     ///< frames of the runtime (Ticks)
    long presented = 0;  ///< pictures put on the screen
    long sleeps = 0;     ///< turns spent asleep because the window was minimised
};

class DesktopLoop {
public:
    /// Called around a frame's Tick with the frame's number (from 1) and whether it is the last
    /// of a fixed count. The hook after the Tick runs before the picture is presented, so it
    /// can still read the back buffer.
    using FrameHook = std::function<void(long frame, bool last)>;

    DesktopLoop(DesktopWindow& window, Runtime& runtime, DesktopLoopOptions options = {});

    void SetBeforeTick(FrameHook hook) { beforeTick_ = std::move(hook); }
    void SetAfterTick(FrameHook hook) { afterTick_ = std::move(hook); }

    enum class Turn { Frame, Slept, Finished };
    /// One turn: a frame, a sleep while minimised, or the end (the window closed, the game asked
    /// to quit, or the fixed count of frames is done).
    Turn RunOnce();
    /// Turns until the end, or until `*stop` is non-zero (a signal handler's flag).
    void Run(const volatile std::sig_atomic_t* stop = nullptr);

    const DesktopLoopCounts& Counts() const { return counts_; }

private:
    using Clock = std::chrono::steady_clock;
    void Pace(Clock::time_point frameStart) const;

    DesktopWindow& window_;
    Runtime& runtime_;
    DesktopLoopOptions options_;
    FrameHook beforeTick_;
    FrameHook afterTick_;
    DesktopLoopCounts counts_;
    Clock::time_point last_;
    long frame_ = 0;
    bool finished_ = false;
};

}  // namespace engine
