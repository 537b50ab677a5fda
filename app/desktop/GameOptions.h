// GameOptions — the command line of `rushline`, the desktop game.
//
//   rushline [--scene NAME] [--width W] [--height H] [--data-dir DIR]
//            [--frames N] [--fixed-step] [--screenshot FILE] [--tap X,Y@FRAME ...]
//            [--notch | --safe-area-insets TOP,RIGHT,BOTTOM,LEFT] [--tuning-panel]
//            [--ad-network K=V,...] [--consent K=V,...] [--install-attribution FILE]
//            [--events-collector URL] [--revenue-dependencies STATUS]
//            [--conversion-data-error TEXT]
//
// The game starts in its loading scene (consent, then advertising) and goes on to the game;
// `--scene SampleScene` opens the game scene at once, without advertising.
// `--frames N` runs N frames and exits; with `--screenshot FILE` the picture of the last frame
// is written as a PNG first. `--fixed-step` advances every frame by the fixed test frame time
// (1/60 s), so a run is the same on every machine; with --frames it also runs without waiting
// for the display (a test or a replay), without it the frames keep their normal pace. `--tap
// X,Y@FRAME` presses the left mouse button at framebuffer pixel (X, Y), counted from the top-left
// corner as in a screenshot, just before frame FRAME (the first frame is 1), and releases it before
// the next frame; it may be given several times. `--notch` pretends the window is a phone with a
// notch and a home indicator; `--safe-area-insets` cuts the given pixels from the safe area.
// `--tuning-panel` puts the developer's tuning panel in the game (five quick taps on the level
// name open it); builds configured with RUSHLINE_TUNING_PANEL (the dev preset) have it without
// the flag, players' builds never do unless asked. The SDK flags change what the ad network, the
// consent service and the event log do (sdk::SdkOptions): `--ad-network initFailures=2`,
// `--consent region=notRequired`.
// Parsing (CLI11, the flags shared with the web page in app/common) never exits or prints: a bad
// command line comes back as an error text, and the entry point prints it with the usage and ends
// with status 2.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/common/PlayOptions.h"

namespace desktop {

using ScriptedTap = app::ScriptedTap;  ///< pixels from the top-left of the framebuffer

/// The run flags shared with the web page, and the desktop's own.
struct GameOptions : app::PlayOptions {
    int width = 540;  ///< window size in screen coordinates, 64 to 8192
    int height = 960;
    std::string dataDir;  ///< preferences directory; empty: the default
    std::string screenshotPath;
    bool help = false;
};

class GameOptionsParser {
public:
    struct Result {
        std::optional<GameOptions> options;
        std::string error;  ///< set when options is empty
    };

    /// Parses the arguments after the program name.
    static Result Parse(const std::vector<std::string>& args);
    static Result Parse(int argc, const char* const* argv);
    /// The usage text, several lines ending with a newline.
    static std::string Usage();
    /// Whether this build has the tuning panel without --tuning-panel (the CMake option
    /// RUSHLINE_TUNING_PANEL, on in the dev preset).
    static bool TuningPanelByDefault();
};

}  // namespace desktop
