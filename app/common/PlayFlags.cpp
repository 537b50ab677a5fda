/*
 * Describes flags as plain data: PlayFlag::Value and PlayFlag::Switch build the entries, and For
 * and ForSdk return them in a vector. Nothing is parsed here; the options change only when the
 * holder of the table calls an entry's read or on. Those callbacks keep a reference to the options
 * object, so it must still exist at the last call. A read reports trouble as text, while an on has
 * no way to report any.
 */
#include "app/common/PlayFlags.h"

#include <utility>

namespace app {

// Leaves on empty. The type name must not be empty, because IsSwitch tells the two kinds apart by
// that alone.
PlayFlag PlayFlag::Value(std::string name, std::string typeName, std::string help, Reader read,
                         bool repeatable) {
    PlayFlag flag;
    flag.name = std::move(name);
    flag.typeName = std::move(typeName);
    flag.help = std::move(help);
    flag.read = std::move(read);
    flag.repeatable = repeatable;
    return flag;
}

// Leaves typeName and read empty, which makes IsSwitch true; calling read on such an entry would
// throw std::bad_function_call.
PlayFlag PlayFlag::Switch(std::string name, std::string help, std::function<void()> on) {
    PlayFlag flag;
    flag.name = std::move(name);
    flag.help = std::move(help);
    flag.on = std::move(on);
    return flag;
}

// Only --tap is marked repeatable: its reader appends, while the other readers assign, so a later
// call replaces the earlier value.
std::vector<PlayFlag> PlayFlags::For(PlayOptions& o) {
    std::vector<PlayFlag> flags;
    flags.push_back(PlayFlag::Value("--scene", "NAME",
                                    "scene to open: SampleScene (the game, the default) or sample",
                                    [&o](const std::string& text) -> std::string {
                                        if (text.empty()) {
                                            return "needs a scene name";
                                        }
                                        o.scene = text;
                                        return {};
                                    }));
    flags.push_back(PlayFlag::Value(
        "--frames", "N", "run N frames, then stop", [&o](const std::string& text) -> std::string {
            long frames = 0;
            // 30 is stored, while 0, -5 and 30.5 get the message: 0 would mean an endless run in
            // PlayOptions, and ReadNumber refuses trailing text.
            if (!ReadNumber(text, frames) || frames < 1 || frames > 100'000'000) {
                return "needs a whole number from 1 to 100000000, not " + Quoted(text);
            }
            o.frames = frames;
            return {};
        }));
    flags.push_back(PlayFlag::Switch(
        "--fixed-step", "advance every frame by 1/60 s (with --frames: without waiting)",
        [&o] { o.fixedStep = true; }));
    flags.push_back(PlayFlag::Value(
        "--tap", "X,Y@FRAME", "press at pixel X,Y (from the top-left) before frame FRAME",
        [&o](const std::string& text) -> std::string {
            ScriptedTap tap;
            if (!ReadTap(text, tap)) {
                return "needs X,Y@FRAME (pixels from the top-left, frame from 1), not " +
                       Quoted(text);
            }
            o.taps.push_back(tap);
            return {};
        },
        true));
    flags.push_back(PlayFlag::Switch("--notch",
                                     "pretend a phone's notch and home indicator (safe area)",
                                     [&o] { o.safeArea = engine::SafeAreaSimulation::Notch(); }));
    PlayFlag insets = PlayFlag::Value(
        "--safe-area-insets", "T,R,B,L", "cut TOP,RIGHT,BOTTOM,LEFT pixels from the safe area",
        [&o](const std::string& text) -> std::string {
            std::string error;
            // On failure o.safeArea keeps its value and the parser's error text is appended to the
            // message.
            const auto parsed = engine::SafeAreaSimulation::Parse(text, &error);
            if (!parsed) {
                return "needs TOP,RIGHT,BOTTOM,LEFT in pixels: " + error;
            }
            o.safeArea = *parsed;
            return {};
        });
    // Both flags write o.safeArea. The pair is recorded on this entry alone, as data, so the code
    // that reads the table has to enforce it.
    insets.excludes = "--notch";
    flags.push_back(std::move(insets));
    flags.push_back(PlayFlag::Switch(
        "--tuning-panel", "the developer's tuning panel: five quick taps on the level name open it",
        [&o] { o.tuningPanel = true; }));
    return flags;
}

// fromAddress drops the dashes from the name handed to Take and relabels install-attribution, but
// the name stored in the entry keeps them: consent is listed as `--consent` either way.
std::vector<PlayFlag> PlayFlags::ForSdk(sdk::SdkOptions& o, bool fromAddress) {
    struct Flag {
        const char* name;
        const char* typeName;
        const char* help;
    };
    const Flag table[] = {
        {"ad-network", "KEY=VALUE,...",
         "the ad network's behaviour: initFailures=2,interstitial.fillRate=0.5,..."},
        {"consent", "KEY=VALUE,...", "the consent service's: region=notRequired,updateFailures=1"},
        {"install-attribution", fromAddress ? "JSON" : "FILE",
         fromAddress ? "the install's conversion data (JSON)"
                     : "the install's conversion data, a JSON file (default: organic)"},
        {"events-collector", "URL", "send the event log to this collector (with consent)"},
        {"revenue-dependencies", "STATUS", "the revenue SDK's dependency check answers STATUS"},
        {"conversion-data-error", "TEXT", "the install's conversion data fails with TEXT"},
    };
    std::vector<PlayFlag> flags;
    for (const Flag& flag : table) {
        // Address parameters come without the dashes; the parser tells the two apart by them.
        const std::string asked =
            fromAddress ? std::string(flag.name) : "--" + std::string(flag.name);
        // The callback outlives this pass of the loop, so it takes its own copy of asked.
        flags.push_back(PlayFlag::Value("--" + std::string(flag.name), flag.typeName, flag.help,
                                        [&o, asked](const std::string& text) {
                                            return sdk::SdkOptionsParser::Take(asked, text, o);
                                        }));
    }
    return flags;
}

}  // namespace app
