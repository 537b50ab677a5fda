// WebOptions — what the page's address asks of the web game, the web twin of the desktop
// command line:
//
//   index.html?scene=NAME&frames=N&fixed-step&screenshot&tap=X,Y@FRAME&notch
//              &safe-area-insets=TOP,RIGHT,BOTTOM,LEFT&store=NAME&tuning-panel
//
// `frames=N` runs N frames and stops; with `screenshot` the picture of frame N is handed to the
// page (window.rushline.screenshot, a PNG data URL) as `--screenshot` writes it on the desktop.
// `fixed-step` advances every frame by 1/60 s, `tap=X,Y@FRAME` (repeatable) touches drawing-
// buffer pixel (X, Y) from the top-left just before FRAME and lifts before the next frame,
// `notch` and `safe-area-insets` replace the browser's safe area as the desktop flags do, and
// `store=NAME` keeps the preferences under their own storage key (tests use it). `tuning-panel`
// puts the developer's tuning panel in the game; without it a player never meets it.
// An address is public: unknown parameters are ignored (links carry all sorts), and a value
// that does not parse is reported in `warnings` and ignored, so the game always starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/CommandLine.h"
#include "engine/platform/SafeAreaSimulation.h"

namespace web {

using ScriptedTap = app::ScriptedTap;  ///< drawing-buffer pixels from the top-left

struct WebOptions {
    std::string scene;  ///< empty: the build's default scene
    long frames = 0;    ///< 0: run until the page closes
    bool fixedStep = false;
    bool screenshot = false;
    std::vector<ScriptedTap> taps;
    std::optional<engine::SafeAreaSimulation> safeArea;
    std::string storageKey = "rushline.preferences";
    bool tuningPanel = false;
    std::vector<std::string> warnings;  ///< one line per value that was ignored

    static constexpr double kFixedStepSeconds = 1.0 / 60.0;

    /// Reads a query string ("?a=b&c", with or without the leading '?').
    static WebOptions Parse(std::string_view query);
};

}  // namespace web
