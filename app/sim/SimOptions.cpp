/*
 * Turns the command line into a SimOptions by way of a CLI11 app whose handlers write straight
 * into the struct's fields. One builder serves both parsing and the usage text, so the flags
 * accepted and the flags described cannot drift apart. Each value handler checks its text first
 * and stores it only when it is valid; it returns an empty string to accept, or the words of the
 * complaint. A failed parse hands back that error and no options, so a half-filled struct never
 * reaches the caller.
 */
#include "app/sim/SimOptions.h"

#include <cmath>

#include "app/common/CommandLine.h"
#include "app/common/CommandLineFlags.h"

namespace sim {
namespace {

using app::CommandLineFlags;
using app::Quoted;
using app::ReadNumber;

// The handlers keep references into `o`, so it must outlive the returned app. Both callers declare
// it before the app for that reason.
std::unique_ptr<CLI::App> MakeApp(SimOptions& o) {
    auto app = CommandLineFlags::MakeApp(
        "Plays the game without a window or sound for a span of game time, on the real saved\n"
        "game: a second run goes on where the first stopped.",
        "rushline-sim");
    CommandLineFlags::AddHelp(*app, o.help);
    CommandLineFlags::AddDataDir(*app, o.dataDir);
    CommandLineFlags::AddValue(
        *app, "--seconds", "S", "game seconds to play (default 60)",
        [&o](const std::string& text) -> std::string {
            double s = 0.0;
            // The finite check matters for a NaN, which passes both range comparisons because each
            // of them is false. Both ends are allowed: 0 and 1e9 are accepted, -1 is refused.
            if (!ReadNumber(text, s) || !std::isfinite(s) || s < 0.0 || s > 1e9) {
                return "needs a number of game seconds from 0 to 1e9, "
                       "not " +
                       Quoted(text);
            }
            o.seconds = s;
            return {};
        });
    CommandLineFlags::AddValue(
        *app, "--fps", "F", "frames per second of game time, 1 to 1000 (default 60)",
        [&o](const std::string& text) -> std::string {
            int f = 0;
            // Zero is refused, so code that divides by the frame rate can rely on at least 1.
            if (!ReadNumber(text, f) || f < 1 || f > 1000) {
                return "needs a whole number from 1 to 1000, not " + Quoted(text);
            }
            o.fps = f;
            return {};
        });
    CommandLineFlags::AddValue(*app, "--seed", "N", "seed of the random source (default 1)",
                               [&o](const std::string& text) -> std::string {
                                   // Read as an unsigned 64-bit number so that the whole range
                                   // named in the message fits.
                                   std::uint64_t n = 0;
                                   if (!ReadNumber(text, n)) {
                                       return "needs a whole number from 0 to 2^64-1, not " +
                                              Quoted(text);
                                   }
                                   o.seed = n;
                                   return {};
                               });
    CommandLineFlags::AddValue(
        *app, "--bot", "none|greedy", "who plays: nobody, or a thrifty buyer (default none)",
        [&o](const std::string& text) -> std::string {
            if (text == "none" || text == "greedy") {
                o.bot = text == "none" ? SimBotKind::None : SimBotKind::Greedy;
                return {};
            }
            return "is none or greedy, not " + Quoted(text);
        });
    // Makes a handler for one path field. The inner lambda refers to the field of `o` itself, not
    // to anything local, so it stays valid after this function returns. Only an empty name is
    // refused here; the file is not opened, and "-" is stored like any other name.
    const auto file = [](std::string& into) {
        return [&into](const std::string& text) -> std::string {
            if (text.empty()) {
                return "needs a file name";
            }
            into = text;
            return {};
        };
    };
    CommandLineFlags::AddValue(*app, "--report", "FILE", "CSV, one row per game minute",
                               file(o.reportPath));
    CLI::Option* state = app->add_flag(
        "--state", o.printState, "print the final state as one JSON object on standard output");
    // Makes CLI11 refuse a value attached to the flag, such as --state=false, so the flag can only
    // switch the output on.
    state->disable_flag_override();
    app->add_flag("--ads", o.ads,
                  "run the ad network: interstitials and the banner show, every ad is watched\n"
                  "to its end, and the greedy bot takes the offline reward and the bonuses\n"
                  "(off by default, so figures compare with earlier runs)")
        ->disable_flag_override();
    CommandLineFlags::AddValue(
        *app, "--away", "SECONDS",
        "start this long after the saved game's last save (the offline reward's time away)",
        [&o](const std::string& text) -> std::string {
            double s = 0.0;
            if (!ReadNumber(text, s) || !std::isfinite(s) || s < 0.0 || s > 1e9) {
                return "needs a number of seconds from 0 to 1e9, not " + Quoted(text);
            }
            // Without the flag the optional stays empty, which differs from 0: --away 0 still sets
            // a time away, one of no length.
            o.awaySeconds = s;
            return {};
        });
    CommandLineFlags::AddSdkFlags(*app, o.sdk);
    CommandLineFlags::AddValue(*app, "--save-log", "FILE",
                               "for tests: append every save's table and outcome as JSON lines",
                               file(o.saveLogPath));
    CLI::Option* exportSave = CommandLineFlags::AddValue(
        *app, "--export-save", "FILE",
        "write the saved game as a save code to FILE (\"-\": standard output) and play nothing",
        file(o.exportSavePath));
    CLI::Option* importSave = CommandLineFlags::AddValue(
        *app, "--import-save", "FILE",
        "replace the saved game by the save code in FILE (\"-\": standard input), after keeping\n"
        "it as a backup, and play nothing",
        file(o.importSavePath));
    // CLI11 records an exclusion on both options, so one call covers either order on the command
    // line.
    exportSave->excludes(importSave);
    // Names are looked up among the options already added, and an unknown one throws, so this loop
    // must come after those flags and a renamed flag must be renamed here too. As an example,
    // --export-save a.txt --fps 30 is an error, while --data-dir stays allowed because it tells
    // which save to use.
    for (const char* play : {"--seconds", "--fps", "--seed", "--bot", "--report", "--away"}) {
        exportSave->excludes(play);
        importSave->excludes(play);
    }
    exportSave->excludes(state);
    importSave->excludes(state);
    // Statuses 3 to 6 of a played run repeat the kExit constants of SimGame; change them together.
    app->footer(
        "The run starts on the loading screen and consents when asked; --seconds counts from\n"
        "the moment the map is up. Events go to the event store beside the save\n"
        "(events.sqlite; read it with rushline-events).\n"
        "Exit status: 0 when the game was saved at the end, 2 for a bad command line or\n"
        "report file, 3 when the final save failed (this run's progress is lost), 4 when a\n"
        "level file of the game cannot be read (the game does not start; nothing is saved),\n"
        "5 when another copy of the game is playing on the same saved game (nothing is\n"
        "played or saved), 6 when the game never left the loading screen.\n"
        "With --export-save or --import-save: 0 done, 2 a file that cannot be read or\n"
        "written, 3 the imported game could not be saved, 5 the saved game cannot be read\n"
        "(nothing exported) or the code was refused (nothing changed).");
    return app;
}

}  // namespace

SimOptionsParser::Result SimOptionsParser::Parse(const std::vector<std::string>& args) {
    SimOptions o;
    const auto app = MakeApp(o);
    if (std::string error = CommandLineFlags::Parse(*app, args); !error.empty()) {
        return {std::nullopt, error};
    }
    // The options are copied out, since the app's handlers still refer to the local `o` until this
    // function ends.
    return {o, {}};
}

SimOptionsParser::Result SimOptionsParser::Parse(int argc, const char* const* argv) {
    return Parse(app::ArgumentsOf(argc, argv));
}

std::string SimOptionsParser::Usage() {
    // A throwaway target for the handlers: nothing is parsed, so none of them runs.
    SimOptions o;
    return MakeApp(o)->help();
}

}  // namespace sim
