/*
 * Turns the desktop game's arguments into a GameOptions. Parse and Usage each build a new CLI11
 * parser whose callbacks write straight into a local GameOptions, so that object has to outlive
 * the parser. Once the single flags are accepted, Parse checks the rules that span several of
 * them. The first error ends the work and comes back without options.
 */
#include "app/desktop/GameOptions.h"

#include "app/common/CommandLineFlags.h"

namespace desktop {
namespace {

using app::CommandLineFlags;

/// A whole number of pixels for the window's `size`.
CommandLineFlags::Reader WindowSize(int& size) {
    // An empty result means the text was accepted. `size` is written only after the check, so a
    // refused value leaves the default alone: 64 and 8192 pass, 63 and 8193 do not.
    return [&size](const std::string& text) -> std::string {
        int value = 0;
        if (!app::ReadNumber(text, value) || value < 64 || value > 8192) {
            return "needs a whole number of pixels from 64 to 8192, not " + app::Quoted(text);
        }
        size = value;
        return {};
    };
}

std::unique_ptr<CLI::App> MakeApp(GameOptions& o) {
    auto app =
        CommandLineFlags::MakeApp("Rushline, the idle metro builder, in a window.", "rushline");
    CommandLineFlags::AddHelp(*app, o.help);
    CommandLineFlags::AddPlayFlags(*app, o);
    CommandLineFlags::AddSdkFlags(*app, o.sdk);
    CommandLineFlags::AddValue(*app, "--width", "W", "window width, 64 to 8192 (default 540)",
                               WindowSize(o.width));
    CommandLineFlags::AddValue(*app, "--height", "H", "window height, 64 to 8192 (default 960)",
                               WindowSize(o.height));
    CommandLineFlags::AddDataDir(*app, o.dataDir);
    CommandLineFlags::AddValue(*app, "--screenshot", "FILE",
                               "write the last frame as a PNG (needs --frames)",
                               [&o](const std::string& text) -> std::string {
                                   // An empty path is how GameOptions says that no picture was
                                   // asked for, so accepting one would turn the request into none
                                   // without a word.
                                   if (text.empty()) {
                                       return "needs a file name";
                                   }
                                   o.screenshotPath = text;
                                   return {};
                               });
    std::string footer =
        "Exit status: 0 when the game ended and was saved, 1 for a failure reported on standard\n"
        "error (no window, no renderer, a save that failed), 2 for a bad command line or an\n"
        "unknown scene, 3 when another copy of Rushline is playing on the same saved game (it\n"
        "keeps the save; this one does not start).";
    if (GameOptionsParser::TuningPanelByDefault()) {
        footer += "\nThis build has the tuning panel without --tuning-panel.";
    }
    app->footer(footer);
    return app;
}

}  // namespace

GameOptionsParser::Result GameOptionsParser::Parse(const std::vector<std::string>& args) {
    GameOptions o;
    // The build's default has to be in place before the parser runs over `o`; set later, it would
    // overwrite what the command line asked for.
    o.tuningPanel = TuningPanelByDefault();
    const auto app = MakeApp(o);
    if (std::string error = CommandLineFlags::Parse(*app, args); !error.empty()) {
        return {std::nullopt, error};
    }
    // Flags may come in any order, so this can be checked only when all are read. A frame count of
    // 0 stands for a run without a set end, which has no last frame to capture.
    if (!o.screenshotPath.empty() && o.frames == 0) {
        return {std::nullopt, "--screenshot needs --frames N (the frame to capture)"};
    }
    for (const ScriptedTap& tap : o.taps) {
        // The last frame itself may have a tap: with --frames 100 a tap at 100 passes and one at
        // 101 is refused. With no set end the check is skipped.
        if (o.frames != 0 && tap.frame > o.frames) {
            return {std::nullopt, "--tap at frame " + std::to_string(tap.frame) +
                                      " comes after the last frame " + std::to_string(o.frames)};
        }
    }
    return {o, {}};
}

GameOptionsParser::Result GameOptionsParser::Parse(int argc, const char* const* argv) {
    return Parse(app::ArgumentsOf(argc, argv));
}

bool GameOptionsParser::TuningPanelByDefault() {
#ifdef RUSHLINE_TUNING_PANEL_BY_DEFAULT
    return true;
#else
    return false;
#endif
}

std::string GameOptionsParser::Usage() {
    GameOptions o;
    // The options are a throwaway, there only to give the parser something to bind to.
    return MakeApp(o)->help();
}

}  // namespace desktop
