/*
 * Drives the runtime one turn at a time: poll events, run the hooks around a Tick, present a new
 * picture, then sleep out the rest of the frame. The time of the previous turn is kept to measure
 * how long each frame lasted.
 */
#include "engine/desktop/DesktopLoop.h"

#include <thread>

#include "engine/core/Runtime.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/render/RenderSystem.h"

namespace engine {

DesktopLoop::DesktopLoop(DesktopWindow& window, Runtime& runtime, DesktopLoopOptions options)
    : window_(window), runtime_(runtime), options_(options), last_(Clock::now()) {}

DesktopLoop::Turn DesktopLoop::RunOnce() {
    // Once finished, each later call returns Finished without touching the window.
    if (finished_ || window_.ShouldClose() || runtime_.QuitRequested()) {
        finished_ = true;
        return Turn::Finished;
    }
    window_.PollEvents();
    if (window_.Minimized() && options_.frames == 0) {
        window_.WaitEvents(options_.minimizedWaitSeconds);  // nothing is shown: sleep
        last_ = Clock::now();
        ++counts_.sleeps;
        return Turn::Slept;
    }
    ++frame_;
    const bool last = options_.frames != 0 && frame_ >= options_.frames;
    if (beforeTick_) {
        beforeTick_(frame_, last);
    }
    const Clock::time_point now = Clock::now();
    const double wall = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    // The first frame has no predecessor to measure from, so it gets the fixed step even when
    // running on wall time.
    runtime_.Tick(options_.fixedStep || frame_ == 1 ? options_.fixedStepSeconds : wall);
    ++counts_.frames;
    if (afterTick_) {
        afterTick_(frame_, last);
    }
    const RenderSystem* render = RenderSystem::Of(runtime_);
    if (render != nullptr && render->DrewThisFrame()) {
        window_.SwapBuffers();
        ++counts_.presented;
    }
    finished_ = last;
    if (!last && options_.paced) {
        Pace(now);
    }
    return Turn::Frame;
}

void DesktopLoop::Run(const volatile std::sig_atomic_t* stop) {
    while ((stop == nullptr || *stop == 0) && RunOnce() != Turn::Finished) {
    }
}

// The deadline counts from just before the Tick, so time spent ticking and presenting is included.
// At 60 fps it lies about 16.7 ms after that start; a frame that took 20 ms does not sleep.
void DesktopLoop::Pace(Clock::time_point frameStart) const {
    const int target = runtime_.Clock().TargetFrameRate();
    const int fps = target > 0 ? target : options_.defaultFrameRate;
    std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(1.0 / fps)));
}

}  // namespace engine
