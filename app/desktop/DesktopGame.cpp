/*
 * Runs the desktop game from parsed options to exit status. Run registers the scenes, opens the
 * save, then the window, installs the services on the Runtime, loads the scene and hands control
 * to DesktopLoop, whose two callbacks feed scripted taps and take the screenshot. The order
 * matters: the scene name and the save are checked before a window appears, and the services are
 * in place before the scene loads. A signal only sets stopRequested, which the loop is given;
 * quitting and saving happen after the loop returns.
 */
#include "app/desktop/DesktopGame.h"

#include <csignal>
#include <iostream>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SoundDeviceProbe.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/desktop/DesktopLoop.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/prefs/FileBackups.h"
#include "engine/prefs/PreferencesPath.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Input.h"
#include "engine/world/Screen.h"
#include "game/setup/GameScenes.h"
#include "game/setup/GameServices.h"
#include "samples/EngineSampleScene.h"
#include "sdk/setup/SdkServices.h"

namespace desktop {
namespace {

constexpr int kDefaultFrameRate = 60;

// Ctrl+C or a polite kill ends the game like closing its window: quit event, then save.
volatile std::sig_atomic_t stopRequested = 0;
// A signal handler may do little more than write a volatile sig_atomic_t, so the quit event and
// the save are left to Run.
extern "C" void RequestStop(int /*signal*/) {
    stopRequested = 1;
}

// Each path reaches EmplaceService, so an Audio service exists even when no device is found or
// opening one fails; the backend is then null.
void InstallAudio(engine::Runtime& rt, bool silent) {
    std::unique_ptr<engine::AudioBackend> backend;
    if (silent) {
        // A test or replay run: no sound wanted.
    } else if (engine::SoundDeviceProbe::FindOutput(engine::SoundDevicePlaces::FromEnvironment())
                   .empty()) {
        // Asking OpenAL here would only fill the terminal with the sound libraries' errors.
        engine::Log::Warning("audio: no sound device: playing silent");
    } else {
        std::string error;
        backend = engine::OpenAlAudioBackend::Open(&error);
        if (backend == nullptr) {
            engine::Log::Warning("audio: " + error + ": playing silent");
        }
    }
    rt.EmplaceService<engine::Audio>(rt, std::move(backend));  // null: the silent backend
}

// Only a renderer that fails to initialize is fatal. A font that cannot be baked is logged and the
// game goes on without text.
bool InstallRenderer(engine::Runtime& rt) {
    auto& render = rt.EmplaceService<engine::RenderSystem>(rt);
    auto renderer = std::make_unique<engine::GlesRenderer>();
    std::string error;
    if (!renderer->Initialize(&error)) {
        std::cerr << "rushline: " << error << "\n";
        return false;
    }
    render.SetRenderer(std::move(renderer));
    engine::Font font;
    if (font.BakeFile(engine::Font::DefaultFile(), {}, &error)) {
        render.SetFont(std::move(font));
    } else {
        engine::Log::Error("text will not be drawn: " + error);
    }
    return true;
}

// Presses and releases of the --tap script that belong before `frame`.
void FeedTaps(const GameOptions& o, long frame, int framebufferHeight, engine::Input& input) {
    for (const ScriptedTap& tap : o.taps) {
        // Taps count y from the top and the engine from the bottom: y = 100 in a framebuffer 720
        // high becomes 620.
        const engine::Vector2 at{tap.x, static_cast<float>(framebufferHeight) - tap.y};
        // The release follows one frame after the press, so a tap at frame 5 needs a run of at
        // least 6 frames to finish. With taps on successive frames, the release comes ahead of the
        // next press only if the script lists them in frame order.
        if (tap.frame == frame) {
            input.MouseMove(at);
            input.MouseDown(at);
        } else if (tap.frame + 1 == frame) {
            input.MouseUp(at);
        }
    }
}

bool WriteScreenshot(engine::RenderSystem& render, const engine::DesktopWindow& window,
                     const std::string& path) {
    engine::Renderer* renderer = render.GetRenderer();
    // A missing renderer gives an empty bitmap and so takes the same error path as a failed read.
    engine::Bitmap shot = renderer != nullptr ? renderer->ReadPixels(window.FramebufferWidth(),
                                                                     window.FramebufferHeight())
                                              : engine::Bitmap{};
    std::string error;
    if (shot.Empty()) {
        std::cerr << "rushline: the framebuffer cannot be read for " << path << "\n";
        return false;
    }
    if (!shot.SavePng(path, &error)) {
        std::cerr << "rushline: " << error << "\n";
        return false;
    }
    return true;
}

}  // namespace

void DesktopGame::RegisterScenes(engine::Runtime& runtime, const GameOptions& options) {
    samples::EngineSampleScene::Register(runtime);
    game::GameScenes::Register(runtime, {.tuningPanel = options.tuningPanel});
}

int DesktopGame::Run() {
    engine::Runtime rt;
    RegisterScenes(rt, options_);
    const std::string scene = options_.scene.empty() ? kDefaultScene : options_.scene;
    // Checked before the save is opened, so a mistyped scene name ends the run without touching
    // the player's data.
    if (!rt.HasScene(scene)) {
        std::cerr << "rushline: there is no scene '" << scene << "' (the default is "
                  << kDefaultScene << ")\n";
        return 2;
    }
    // Used for both the preferences and the event store, so a data directory given in the options
    // applies to the two together.
    const std::optional<std::string> dataDir =
        options_.dataDir.empty() ? std::nullopt : std::optional<std::string>(options_.dataDir);
    // Before any window: a second copy of the game on the same save must not play at all.
    auto store =
        std::make_unique<engine::SqlitePreferences>(engine::ResolvePreferencesPath(dataDir));
    if (store->Outcome() == engine::SqlitePreferences::OpenOutcome::InUse) {
        std::cerr << "rushline: the saved game " << store->File().string()
                  << " is in use by another copy of Rushline that is running now; close that "
                     "one first (this one does not start, so neither copy loses progress)\n";
        return kExitSaveInUse;
    }

    engine::DesktopWindow window;
    std::string error;
    // A fixed-step run of N frames is a test or a replay: as fast as possible, no vsync.
    const bool unpaced = options_.fixedStep && options_.frames != 0;
    if (!window.Open({options_.width, options_.height, "Rushline", !unpaced}, &error)) {
        std::cerr << "rushline: " << error << "\n";
        return 1;
    }
    window.Attach(rt);
    rt.EmplaceService<engine::EventSystem>(rt);
    // Copied now because the next line moves store into the Runtime; after that the save is
    // reached through prefs.
    const std::filesystem::path prefsFile = store->File();
    auto& prefs = rt.SetService<engine::PreferencesStore>(std::move(store));
    rt.SetService<engine::PreferencesBackups>(
        std::make_unique<engine::FileBackups>(prefsFile.parent_path()));
    // SetService returns the Platform base; the cast is valid because the object made here is a
    // DesktopPlatform.
    auto& platform = static_cast<engine::DesktopPlatform&>(
        rt.SetService<engine::Platform>(std::make_unique<engine::DesktopPlatform>(
            rt, engine::AppInfo{RUSHLINE_APP_ID, RUSHLINE_VERSION})));
    platform.SetSafeAreaSimulation(options_.safeArea.value_or(engine::SafeAreaSimulation{}));
    platform.SetPagesDirectory(RUSHLINE_PAGES_DIR);
    platform.SetClipboard(
        {[&window](const std::string& text) { return window.SetClipboardText(text); },
         [&window] { return window.ClipboardText(); }});
    auto feedSurface = [&] {
        const engine::Screen* screen = rt.GetService<engine::Screen>();
        platform.SetSurfaceSize(window.FramebufferWidth(), window.FramebufferHeight(),
                                screen != nullptr ? screen->Dpi() : 0.0f);
    };
    feedSurface();
    // The flag that switches off pacing also makes the run silent, so --fixed-step without
    // --frames keeps both vsync and sound.
    InstallAudio(rt, unpaced);
    if (!InstallRenderer(rt)) {
        return 1;
    }
    game::GameServices::Install(
        rt, [&dataDir](const auto& events) { return sdk::OpenDesktopEventStore(dataDir, events); },
        {.sdk = options_.sdk});
    auto& render = *rt.GetService<engine::RenderSystem>();
    auto& input = *rt.GetService<engine::Input>();
    rt.LoadScene(scene);

    int status = 0;
    engine::DesktopLoop loop(window, rt,
                             {.frames = options_.frames,
                              .fixedStep = options_.fixedStep,
                              .fixedStepSeconds = GameOptions::kFixedStepSeconds,
                              .paced = !unpaced,
                              .defaultFrameRate = kDefaultFrameRate});
    loop.SetBeforeTick([&](long frame, bool last) {
        feedSurface();  // the window may have been resized; the platform adds the safe area
        FeedTaps(options_, frame, window.FramebufferHeight(), input);
        if (last && !options_.screenshotPath.empty()) {
            render.RequestRedraw();  // the back buffer must hold this frame's picture
        }
    });
    loop.SetAfterTick([&](long /*frame*/, bool last) {
        // The pixels are read after the tick that drew them. A failed screenshot sets the status
        // but does not keep the run from quitting and saving as usual.
        if (last && !options_.screenshotPath.empty() &&
            !WriteScreenshot(render, window, options_.screenshotPath)) {
            status = 1;
        }
    });
    // Until here Ctrl+C keeps its default action and ends the process, since no loop is yet
    // watching the flag.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    loop.Run(&stopRequested);
    // The quit event goes first, so preferences changed in answer to it are still covered by the
    // save.
    rt.SendApplicationQuit();
    if (!prefs.Save()) {
        status = 1;
    }
    return status;
}

}  // namespace desktop
