#include "app/sim/SimOptions.h"

#include <cmath>

#include "app/common/CommandLine.h"
#include "app/common/CommandLineFlags.h"

namespace sim {
namespace {

using app::CommandLineFlags;
using app::Quoted;
using app::ReadNumber;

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
            if (!ReadNumber(text, f) || f < 1 || f > 1000) {
                return "needs a whole number from 1 to 1000, not " + Quoted(text);
            }
            o.fps = f;
            return {};
        });
    CommandLineFlags::AddValue(*app, "--seed", "N", "seed of the random source (default 1)",
                               [&o](const std::string& text) -> std::string {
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
    CommandLineFlags::AddValue(*app, "--report", "FILE", "CSV, one row per game minute",
                               [&o](const std::string& text) -> std::string {
                                   if (text.empty()) {
                                       return "needs a file name";
                                   }
                                   o.reportPath = text;
                                   return {};
                               });
    CommandLineFlags::AddAds(*app, o.ads);
    CommandLineFlags::AddValue(
        *app, "--away", "SECONDS",
        "start this long after the saved game's last save (the offline reward's time away)",
        [&o](const std::string& text) -> std::string {
            double s = 0.0;
            if (!ReadNumber(text, s) || !std::isfinite(s) || s < 0.0 || s > 1e9) {
                return "needs a number of seconds from 0 to 1e9, not " + Quoted(text);
            }
            o.awaySeconds = s;
            return {};
        });
    app->add_flag("--state", o.printState,
                  "print the final state as one JSON object on standard output")
        ->disable_flag_override();
    app->footer(
        "Exit status: 0 when the game was saved at the end, 2 for a bad command line or\n"
        "report file, 3 when the final save failed (this run's progress is lost), 4 when a\n"
        "level file of the game cannot be read (the game does not start; nothing is saved).");
    return app;
}

}  // namespace

SimOptionsParser::Result SimOptionsParser::Parse(const std::vector<std::string>& args) {
    SimOptions o;
    const auto app = MakeApp(o);
    if (std::string error = CommandLineFlags::Parse(*app, args); !error.empty()) {
        return {std::nullopt, error};
    }
    return {o, {}};
}

SimOptionsParser::Result SimOptionsParser::Parse(int argc, const char* const* argv) {
    return Parse(app::ArgumentsOf(argc, argv));
}

std::string SimOptionsParser::Usage() {
    SimOptions o;
    return MakeApp(o)->help();
}

}  // namespace sim
