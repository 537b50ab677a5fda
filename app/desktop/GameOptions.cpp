#include "app/desktop/GameOptions.h"

#include "app/common/CommandLine.h"

#include <string_view>

namespace desktop {
namespace {

using app::Quoted;
using app::ReadNumber;
using app::ReadTap;

std::string ParseValue(std::string_view name, std::string_view value, GameOptions& o) {
    if (name == "--scene") {
        if (value.empty()) {
            return "--scene needs a scene name";
        }
        o.scene = std::string(value);
    } else if (name == "--width" || name == "--height") {
        int size = 0;
        if (!ReadNumber(value, size) || size < 64 || size > 8192) {
            return std::string(name) + " needs a whole number of pixels from 64 to 8192, not " +
                   Quoted(value);
        }
        (name == "--width" ? o.width : o.height) = size;
    } else if (name == "--data-dir") {
        if (value.empty()) {
            return "--data-dir needs a directory";
        }
        o.dataDir = std::string(value);
    } else if (name == "--frames") {
        long frames = 0;
        if (!ReadNumber(value, frames) || frames < 1 || frames > 100'000'000) {
            return "--frames needs a whole number from 1 to 100000000, not " + Quoted(value);
        }
        o.frames = frames;
    } else if (name == "--screenshot") {
        if (value.empty()) {
            return "--screenshot needs a file name";
        }
        o.screenshotPath = std::string(value);
    } else if (name == "--tap") {
        ScriptedTap tap;
        if (!ReadTap(value, tap)) {
            return "--tap needs X,Y@FRAME (pixels from the top-left, frame from 1), not " +
                   Quoted(value);
        }
        o.taps.push_back(tap);
    } else if (name == "--safe-area-insets") {
        std::string error;
        const auto insets = engine::SafeAreaSimulation::Parse(value, &error);
        if (!insets) {
            return "--safe-area-insets needs TOP,RIGHT,BOTTOM,LEFT in pixels: " + error;
        }
        o.safeArea = *insets;
    }
    return {};
}

bool TakesValue(std::string_view name) {
    return name == "--scene" || name == "--width" || name == "--height" || name == "--data-dir" ||
           name == "--frames" || name == "--screenshot" || name == "--tap" ||
           name == "--safe-area-insets";
}

}  // namespace

GameOptionsParser::Result GameOptionsParser::Parse(const std::vector<std::string>& args) {
    GameOptions o;
    o.tuningPanel = TuningPanelByDefault();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        if ((name == "--fixed-step" || name == "--help" || name == "-h") && !inlineValue) {
            (name == "--fixed-step" ? o.fixedStep : o.help) = true;
            continue;
        }
        if (name == "--notch" && !inlineValue) {
            o.safeArea = engine::SafeAreaSimulation::Notch();
            continue;
        }
        if (name == "--tuning-panel" && !inlineValue) {
            o.tuningPanel = true;
            continue;
        }
        if (!TakesValue(name)) {
            return {std::nullopt, "unknown argument " + Quoted(arg)};
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return {std::nullopt, std::string(name) + " needs a value"};
        }
        if (std::string error = ParseValue(name, value, o); !error.empty()) {
            return {std::nullopt, error};
        }
    }
    if (!o.screenshotPath.empty() && o.frames == 0) {
        return {std::nullopt, "--screenshot needs --frames N (the frame to capture)"};
    }
    for (const ScriptedTap& tap : o.taps) {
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
    return "usage: rushline [--scene NAME] [--width W] [--height H] [--data-dir DIR]\n"
           "                [--frames N] [--fixed-step] [--screenshot FILE] [--tap X,Y@FRAME ...]\n"
           "                [--notch | --safe-area-insets TOP,RIGHT,BOTTOM,LEFT] [--tuning-panel]\n"
           "  --scene NAME       scene to open: SampleScene (the game, the default) or sample\n"
           "  --width, --height  window size, 64 to 8192 (default 540 x 960, portrait)\n"
           "  --data-dir DIR     where the player's data is kept\n"
           "  --frames N         run N frames, then exit\n"
           "  --fixed-step       advance every frame by 1/60 s (with --frames: without waiting)\n"
           "  --screenshot FILE  write the last frame as a PNG (needs --frames)\n"
           "  --tap X,Y@FRAME    click at pixel X,Y (from the top-left) before frame FRAME\n"
           "  --notch            pretend a phone's notch and home indicator (safe area)\n"
           "  --safe-area-insets cut TOP,RIGHT,BOTTOM,LEFT pixels from the safe area\n"
           "  --tuning-panel     the developer's tuning panel: five quick taps on the level\n"
           "                     name open it" +
           std::string(TuningPanelByDefault() ? " (this build has it without the flag)\n" : "\n");
}

}  // namespace desktop
