// WebGame — the web game's set-up and frame: one canvas, one runtime, one scene.
//
// Set-up chooses the web backends: the WebGL canvas with the GLES2 renderer, preferences and
// their backups in local storage, the SDK stand-ins with their event log in local storage
// (GameServices), OpenAL audio through the browser (silent with `fixed-step`, so test runs make
// no noise), the WebPlatform, HTML5 touch input and the page's lifecycle events. The browser
// owns the loop: `Frame` runs once per animation frame, skips frames to honour a target frame
// rate below the display's, ticks the runtime and lets the renderer draw only when the picture
// changed. While the page is hidden the loop is paused: no frame, no simulation step, no
// picture, whether or not the browser would still animate the page.
//
// The page talks to it through window.rushline (see web/rushline-page.js): frames run and
// pictures drawn, the time of the first drawn frame, screenshots (by address or on request)
// and warnings.
#pragma once

#include <memory>
#include <string>

#include "app/web/WebOptions.h"

namespace engine {
class Runtime;
class WebCanvas;
class WebInput;
class WebPageLifecycle;
class RenderSystem;
}  // namespace engine

namespace web {

class WebGame {
public:
    explicit WebGame(WebOptions options);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    /// Builds everything and loads the scene; false (reported to the page) when it cannot run.
    bool Start();
    /// One animation frame.
    void Frame();
    /// The page asked for a picture of the next frame.
    void RequestScreenshot();

    /// The scene opened when none is asked for.
    static std::string DefaultScene(const engine::Runtime& runtime);

private:
    bool InstallRenderer();
    void FeedTaps(long frame);
    void Capture();
    void Stop();
    /// Pauses the browser's main loop (false) or resumes it (true).
    void KeepLooping(bool loop);

    WebOptions options_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::WebCanvas> canvas_;
    std::unique_ptr<engine::WebInput> input_;
    std::unique_ptr<engine::WebPageLifecycle> lifecycle_;
    engine::RenderSystem* render_ = nullptr;
    long frame_ = 0;
    double lastTickMs_ = 0.0;
    bool screenshotRequested_ = false;
    bool firstFrameReported_ = false;
    bool stopped_ = false;
    bool loopPaused_ = false;
    int maxTouches_ = 0;
};

}  // namespace web
