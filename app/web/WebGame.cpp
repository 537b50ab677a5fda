/*
 * Runs the game in a browser page: Start builds the engine's services on a canvas and loads a
 * scene, and each call of Frame then advances the game by at most one tick. Start must have
 * returned true before Frame is called, because Frame uses the runtime, canvas and lifecycle
 * unchecked. Progress, messages and pictures reach the page through the EM_JS functions, which
 * look for window.rushline before they write to it. Frame ends the loop through Stop on a quit or
 * after the last requested frame, and a screenshot can still be asked for after that.
 */
#include "app/web/WebGame.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/web/WebAudioUnlock.h"
#include "engine/web/WebBackups.h"
#include "engine/web/WebCanvas.h"
#include "engine/web/WebInput.h"
#include "engine/web/WebPageLifecycle.h"
#include "engine/web/WebPlatform.h"
#include "engine/web/WebPreferences.h"
#include "engine/world/Input.h"
#include "engine/world/Screen.h"
#include "game/setup/GameScenes.h"
#include "game/setup/GameServices.h"
#include "samples/EngineSampleScene.h"
#include "sdk/events/EventsSettings.h"
#include "sdk/setup/SdkServices.h"

#ifndef RUSHLINE_APP_ID
// Used when the build defines no id of its own; it goes to the platform as part of AppInfo.
#define RUSHLINE_APP_ID "com.rushline.metro"
#endif
#ifndef RUSHLINE_VERSION
#define RUSHLINE_VERSION "0.0"
#endif

// ---- what the page sees (window.rushline, set up by web/rushline-page.js) -----------------

// clang-format off
EM_JS(void, rushline_page_frame, (double frames, double steps, double drawn, int touches), {
    var r = window.rushline;
    if (r) {
        r.frames = frames;
        r.steps = steps;
        r.framesDrawn = drawn;
        // Keeps the highest value the page has seen, starting from 0 when the field is not set
        // yet.
        r.maxTouches = Math.max(r.maxTouches || 0, touches);
    }
});

// A step of the start-up on the page's timeline (performance.getEntriesByType("mark")).
EM_JS(void, rushline_page_mark, (const char* step), {
    if (self.performance && performance.mark) performance.mark("rushline:" + UTF8ToString(step));
});

// The strict test against null lets this run once: the page must set firstFrameMs to null
// beforehand, and the time stored here closes the gate.
EM_JS(void, rushline_page_first_frame, (), {
    var r = window.rushline;
    if (r && r.firstFrameMs === null) {
        if (self.performance && performance.mark) performance.mark("rushline:first-frame");
        r.firstFrameMs = performance.now();
        if (r.onFirstFrame) r.onFirstFrame();
    }
});

// Reads the PNG that Capture saved in Emscripten's virtual file system and hands it to the page as
// a data URL. The text built from it holds one character per byte, the form btoa accepts.
EM_JS(void, rushline_page_screenshot, (const char* path), {
    var bytes = FS.readFile(UTF8ToString(path));
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000) {
        // Each byte becomes one argument of the call, and engines limit how many a call may take,
        // so the file goes in pieces of 32768. A file of 70000 bytes takes three: 32768, 32768 and
        // 4464.
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    var url = "data:image/png;base64," + btoa(text);
    var r = window.rushline;
    if (r) r.deliverScreenshot(url);
});

EM_JS(void, rushline_page_done, (), {
    var r = window.rushline;
    if (r) r.done = true;
});

EM_JS(void, rushline_page_message, (int error, const char* text), {
    var r = window.rushline;
    if (r) r.report(error ? "error" : "warning", UTF8ToString(text));
});

EM_JS(void, rushline_page_loaded, (), {
    var r = window.rushline;
    if (r) r.loaded();
});
// clang-format on

namespace web {
namespace {

constexpr const char* kGameScene = game::GameScenes::kFirstScene;
constexpr const char* kShotPath = "/tmp/rushline-screenshot.png";

}  // namespace

WebGame::WebGame(WebOptions options) : options_(std::move(options)) {}

WebGame::~WebGame() = default;

std::string WebGame::DefaultScene(const engine::Runtime& runtime) {
    return runtime.HasScene(kGameScene) ? kGameScene : samples::EngineSampleScene::kName;
}

// Used at start-up and again after a lost context comes back, since GL objects do not survive the
// loss. It needs render_ to be set, and it hands the new renderer over after a successful
// Initialize, so a failure leaves the previous one in place.
bool WebGame::InstallRenderer() {
    auto renderer = std::make_unique<engine::GlesRenderer>();
    std::string error;
    if (!renderer->Initialize(&error)) {
        rushline_page_message(1, ("the renderer cannot start: " + error).c_str());
        return false;
    }
    render_->SetRenderer(std::move(renderer));
    return true;
}

// Builds things in the order they depend on each other: scenes, canvas context, services,
// renderer, font, input, and then the scene itself. A false return has already put its reason on
// the page.
bool WebGame::Start() {
    for (const std::string& w : options_.warnings) {
        rushline_page_message(0, w.c_str());
        engine::Log::Warning("page address: " + w);
    }
    runtime_ = std::make_unique<engine::Runtime>();
    engine::Runtime& rt = *runtime_;
    samples::EngineSampleScene::Register(rt);
    game::GameScenes::Register(rt, {.tuningPanel = options_.tuningPanel});
    const std::string scene = options_.scene.empty() ? DefaultScene(rt) : options_.scene;
    // Checked before the context is created, so a wrong scene name fails without touching the
    // canvas.
    if (!rt.HasScene(scene)) {
        rushline_page_message(1, ("there is no scene '" + scene + "'").c_str());
        return false;
    }

    canvas_ = std::make_unique<engine::WebCanvas>("#canvas");
    std::string error;
    if (!canvas_->CreateContext(&error)) {
        rushline_page_message(1, error.c_str());
        return false;
    }
    rushline_page_mark("context");
    rt.EmplaceService<engine::Screen>();
    // Installed as the Platform, which is how the game finds it.
    auto platform = std::make_unique<engine::WebPlatform>(
        rt, engine::AppInfo{RUSHLINE_APP_ID, RUSHLINE_VERSION}, *canvas_);
    platform->SetSafeAreaSimulation(options_.safeArea);
    rt.SetService<engine::Platform>(std::move(platform));
    rt.EmplaceService<engine::Input>(rt);
    rt.EmplaceService<engine::EventSystem>(rt);
    auto& prefs = rt.SetService<engine::PreferencesStore>(
        std::make_unique<engine::WebPreferences>(options_.storageKey));
    rt.SetService<engine::PreferencesBackups>(
        std::make_unique<engine::WebBackups>(options_.storageKey));

    std::unique_ptr<engine::AudioBackend> backend;
    // A fixed-step run gets no audio backend at all. A failed open also leaves the pointer null,
    // and the Audio service is created either way.
    if (!options_.fixedStep) {
        backend = engine::OpenAlAudioBackend::Open(&error);
        if (backend == nullptr) {
            engine::Log::Warning("audio: " + error + "; playing silently");
        }
        engine::WebAudioUnlock::Install();
    }
    auto& audio = rt.EmplaceService<engine::Audio>(rt, std::move(backend));
    const std::string eventLogSuffix = options_.eventLogSuffix;
    // The lambda changes a copy of the settings, so the suffix affects the storage key of this
    // event store alone. It holds a reference to a local of Start and must not be called after
    // Start returns.
    game::GameServices::Install(rt,
                                [&eventLogSuffix](const sdk::events::EventsSettings& events) {
                                    sdk::events::EventsSettings own = events;
                                    own.webStorageKey += eventLogSuffix;
                                    return sdk::OpenWebEventStore(own);
                                },
                                {.sdk = options_.sdk});

    render_ = &rt.EmplaceService<engine::RenderSystem>(rt);
    if (!InstallRenderer()) {
        return false;
    }
    rushline_page_mark("renderer");
    engine::Font font;
    // A missing font is not fatal: the game goes on without text, and the page gets a warning
    // instead of an error.
    if (font.BakeFile(engine::Font::DefaultFile(), {}, &error)) {
        render_->SetFont(std::move(font));
    } else {
        engine::Log::Error("text will not be drawn: " + error);
        rushline_page_message(0, ("text will not be drawn: " + error).c_str());
    }
    rushline_page_mark("font");

    input_ = std::make_unique<engine::WebInput>(rt, *canvas_);
    lifecycle_ = std::make_unique<engine::WebPageLifecycle>(rt, &prefs, &audio);
    // The callback holds this, so the WebGame must not move or be destroyed while the lifecycle
    // can still call it.
    lifecycle_->SetOnShownChanged([this](bool shown) { KeepLooping(shown); });
    // Comes after the services, renderer and input, so the scene's objects find them in place when
    // they are created.
    rt.LoadScene(scene);
    rushline_page_mark("scene");
    rushline_page_loaded();
    return true;
}

// Presses each scripted tap on its own frame and lifts it on the next. Frame counts from 1 and
// passes its number in.
void WebGame::FeedTaps(long frame) {
    engine::Input* input = runtime_->GetService<engine::Input>();
    if (input == nullptr) {
        return;
    }
    // Scripted taps are touches, as a phone's would be: finger ids from 100 keep them apart
    // from real fingers.
    int finger = 100;
    for (const ScriptedTap& tap : options_.taps) {
        // Script positions are measured from the top and input positions from the bottom: on a
        // canvas 800 high, y 100 becomes 700.
        const engine::Vector2 at{tap.x, static_cast<float>(canvas_->Height()) - tap.y};
        if (tap.frame == frame) {
            input->TouchDown(finger, at);
        } else if (tap.frame + 1 == frame) {
            input->TouchUp(finger, at);
        }
        // Advances for taps that are not due as well, so a tap has the same id at press and lift:
        // the second in the list is finger 101 both times.
        ++finger;
    }
}

// Must follow the drawing directly, before control goes back to the browser, because a WebGL
// drawing buffer may be cleared once it has been shown.
void WebGame::Capture() {
    engine::Renderer* renderer = render_->GetRenderer();
    engine::Bitmap shot = renderer != nullptr
                              ? renderer->ReadPixels(canvas_->Width(), canvas_->Height())
                              : engine::Bitmap{};
    std::string error;
    if (shot.Empty() || !shot.SavePng(kShotPath, &error)) {
        rushline_page_message(1, ("the picture cannot be read: " + error).c_str());
        return;
    }
    rushline_page_screenshot(kShotPath);
}

void WebGame::RequestScreenshot() {
    // After Stop no further frame would pick up the flag, so the picture is drawn and read here,
    // without a tick. While the loop runs, the flag waits for the next frame that is not skipped,
    // and several requests before it share one picture.
    if (stopped_ && render_ != nullptr && !canvas_->ContextLost()) {
        render_->RequestRedraw();
        render_->RenderFrame();
        Capture();
        return;
    }
    screenshotRequested_ = true;
}

void WebGame::Stop() {
    if (stopped_) {
        return;
    }
    stopped_ = true;
    emscripten_cancel_main_loop();
    rushline_page_done();
}

void WebGame::KeepLooping(bool loop) {
    // The two flags have opposite senses, so being unequal means the loop is already as wanted.
    // While running, loopPaused_ is false: a call with true returns here, and a call with false
    // goes on to pause.
    if (stopped_ || loop != loopPaused_) {
        return;  // stopped for good, or already so
    }
    loopPaused_ = !loop;
    if (loop) {
        emscripten_resume_main_loop();
    } else {
        emscripten_pause_main_loop();
    }
}

void WebGame::Frame() {
    engine::Runtime& rt = *runtime_;
    if (lifecycle_->QuitSent() || rt.QuitRequested()) {
        // If the lifecycle has sent the quit already, it is not sent a second time; a quit asked
        // for by the game is sent and saved here.
        if (rt.QuitRequested() && !lifecycle_->QuitSent()) {
            rt.SendApplicationQuit();
            rt.GetService<engine::PreferencesStore>()->Save();
        }
        Stop();
        return;
    }
    if (lifecycle_->Hidden()) {
        KeepLooping(false);  // a browser that animates a hidden page: wait until it is shown
        return;
    }
    if (canvas_->ContextLost()) {
        return;  // nothing to draw into until the browser gives the context back
    }
    if (canvas_->TakeContextRestored() && InstallRenderer()) {
        render_->RequestRedraw();
    }
    const double now = emscripten_get_now();
    if (!options_.fixedStep && frame_ > 0) {
        // Below the display's rate: skip animation frames until the next tick is due (a
        // millisecond early is on time, so 60 Hz frames at a 30 fps target alternate cleanly).
        const int target = rt.Clock().TargetFrameRate();
        // At a target of 30 the limit is 33.3 - 1 = 32.3 ms, so on a 60 Hz display the frame at
        // 16.7 ms is skipped and the one at 33.3 ms runs.
        if (target > 0 && now - lastTickMs_ < 1000.0 / target - 1.0) {
            return;
        }
    }
    if (canvas_->UpdateSize()) {
        render_->RequestRedraw();
    }
    // Counts frames that get past the returns above, so scripted taps and the frame limit are not
    // used up while the page is hidden or a tick is skipped.
    ++frame_;
    FeedTaps(frame_);
    // A limit of 0 means the run has no last frame.
    const bool lastFrame = options_.frames != 0 && frame_ >= options_.frames;
    const bool capture = screenshotRequested_ || (lastFrame && options_.screenshot);
    if (capture) {
        render_->RequestRedraw();  // the drawing buffer must hold this frame's picture
    }
    // The first frame has no earlier tick to measure from and takes the fixed step. Later ones
    // take the real time, so ticks at 1000 and 1033 ms give 0.033 s. Time spent in the early
    // returns counts too, as lastTickMs_ moves on just below, after this has read it.
    const double seconds = options_.fixedStep || frame_ == 1
                               ? WebOptions::kFixedStepSeconds
                               : std::max(0.0, (now - lastTickMs_) / 1000.0);
    lastTickMs_ = now;
    rt.Tick(seconds);
    if (capture) {
        screenshotRequested_ = false;
        Capture();
    }
    if (engine::Input* input = rt.GetService<engine::Input>()) {
        maxTouches_ = std::max(maxTouches_, input->TouchCount());
    }
    rushline_page_frame(static_cast<double>(frame_), static_cast<double>(rt.Clock().FrameCount()),
                        static_cast<double>(render_->FramesDrawn()), maxTouches_);
    // Reported at the first frame that was really drawn, which may come later than the first tick.
    if (!firstFrameReported_ && render_->DrewThisFrame()) {
        firstFrameReported_ = true;
        rushline_page_first_frame();
    }
    // Comes last so that the final picture and counters have reached the page before Stop marks
    // the run as done.
    if (lastFrame) {
        rt.SendApplicationQuit();
        rt.GetService<engine::PreferencesStore>()->Save();
        Stop();
    }
}

}  // namespace web
