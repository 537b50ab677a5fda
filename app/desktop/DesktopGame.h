// DesktopGame — the desktop game's set-up and main loop: one window, one runtime, one scene.
//
// Set-up chooses the backends: the GLFW window with its GLES2 renderer (and its clipboard), the
// SQLite preferences store in the data directory with the backups beside it (a save another
// running copy of the game holds is refused: the game says so and does not start), the SDK
// stand-ins with their event store beside the save (GameServices), OpenAL audio (silent, with
// one line that says so, when the machine has no sound device; silent without a word in
// fixed-step runs of N frames, so test runs make no noise), the engine font. The loop
// (engine::DesktopLoop) follows the frame order of the runtime: window events → Tick (input …
// render) → present. It presents only
// frames that drew something new, paces to the target frame rate (60 when none is set) instead
// of spinning, and sleeps on window events while minimised. Closing the window, the game asking
// to quit, the end of --frames, Ctrl+C or SIGTERM send the application's quit event and save
// the store.
#pragma once

#include <string>

#include "app/desktop/GameOptions.h"

namespace engine {
class Runtime;
}

namespace desktop {

class DesktopGame {
public:
    explicit DesktopGame(GameOptions options) : options_(std::move(options)) {}

    /// Exit status: another running copy of the game holds the saved game.
    static constexpr int kExitSaveInUse = 3;

    /// Runs the game; the process exit status (0 done, 1 a failure reported on stderr,
    /// 2 a scene name that does not exist, kExitSaveInUse).
    int Run();

    /// The scene opened when none is asked for: the loading scene, which goes on to the game
    /// ("SampleScene" opens the game at once, "sample" the engine sample).
    static constexpr const char* kDefaultScene = "LoadingScene";
    /// Registers every scene this build has: the game's, with all its parts (the tuning panel
    /// as `options` ask), and the engine sample.
    static void RegisterScenes(engine::Runtime& runtime, const GameOptions& options);

private:
    GameOptions options_;
};

}  // namespace desktop
