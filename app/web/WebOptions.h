// WebOptions — what the page's address asks of the web game, the web twin of the desktop
// command line:
//
//   index.html?scene=NAME&frames=N&fixed-step&screenshot&tap=X,Y@FRAME&notch
//              &safe-area-insets=TOP,RIGHT,BOTTOM,LEFT&store=NAME&tuning-panel
//              &ad-network=K=V,...&consent=K=V,...&install-attribution={JSON}
//              &events-collector=URL&revenue-dependencies=STATUS&conversion-data-error=TEXT
//
// `frames=N` runs N frames and stops; with `screenshot` the picture of frame N is handed to the
// page (window.rushline.screenshot, a PNG data URL) as `--screenshot` writes it on the desktop.
// `fixed-step` advances every frame by 1/60 s, `tap=X,Y@FRAME` (repeatable) touches drawing-
// buffer pixel (X, Y) from the top-left just before FRAME and lifts before the next frame,
// `notch` and `safe-area-insets` replace the browser's safe area as the desktop flags do, and
// `store=NAME` keeps the preferences and the event log under their own storage keys (tests use it).
// `tuning-panel` puts the developer's tuning panel in the game; without it a player never meets it.
// The SDK parameters are the desktop's SDK flags (the install attribution as JSON text,
// address-encoded). The parameters are the desktop's flags without their dashes, read by the same
// CLI11 flags (app/common); a parameter without a value, or with "1" or "true", sets a flag. An
// address is public: unknown parameters are ignored (links carry all sorts), and a value that does
// not parse is reported in `warnings` and ignored, so the game always starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/PlayOptions.h"

namespace web {

using ScriptedTap = app::ScriptedTap;  ///< drawing-buffer pixels from the top-left

/// The run flags shared with the desktop's command line, and the page's own.
struct WebOptions : app::PlayOptions {
    bool screenshot = false;
    std::string storageKey = "rushline.preferences";
    /// Added to the event log's storage key with `store=NAME` (".NAME"): a store of its own is an
    /// install of its own, its event log and first launch included.
    std::string eventLogSuffix;
    std::vector<std::string> warnings;  ///< one line per value that was ignored

    /// Reads a query string ("?a=b&c", with or without the leading '?').
    static WebOptions Parse(std::string_view query);
};

}  // namespace web
