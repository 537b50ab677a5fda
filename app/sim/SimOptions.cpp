#include "app/sim/SimOptions.h"

#include "app/common/CommandLine.h"

#include <cmath>
#include <string_view>

namespace sim {
namespace {

using app::ReadNumber;

std::string ParseValue(std::string_view name, std::string_view value, SimOptions& o) {
    if (name == "--data-dir") {
        if (value.empty()) {
            return "--data-dir needs a directory";
        }
        o.dataDir = std::string(value);
    } else if (name == "--seconds") {
        double s = 0.0;
        if (!ReadNumber(value, s) || !std::isfinite(s) || s < 0.0 || s > 1e9) {
            return "--seconds needs a number of game seconds from 0 to 1e9, not '" +
                   std::string(value) + "'";
        }
        o.seconds = s;
    } else if (name == "--fps") {
        int f = 0;
        if (!ReadNumber(value, f) || f < 1 || f > 1000) {
            return "--fps needs a whole number from 1 to 1000, not '" + std::string(value) + "'";
        }
        o.fps = f;
    } else if (name == "--seed") {
        std::uint64_t n = 0;
        if (!ReadNumber(value, n)) {
            return "--seed needs a whole number from 0 to 2^64-1, not '" + std::string(value) + "'";
        }
        o.seed = n;
    } else if (name == "--bot") {
        if (value == "none") {
            o.bot = SimBotKind::None;
        } else if (value == "greedy") {
            o.bot = SimBotKind::Greedy;
        } else {
            return "--bot is none or greedy, not '" + std::string(value) + "'";
        }
    } else if (name == "--report") {
        if (value.empty()) {
            return "--report needs a file name";
        }
        o.reportPath = std::string(value);
    } else if (name == "--save-log") {
        if (value.empty()) {
            return "--save-log needs a file name";
        }
        o.saveLogPath = std::string(value);
    }
    return {};
}

bool TakesValue(std::string_view name) {
    return name == "--data-dir" || name == "--seconds" || name == "--fps" || name == "--seed" ||
           name == "--bot" || name == "--report" || name == "--save-log";
}

}  // namespace

SimOptionsParser::Result SimOptionsParser::Parse(const std::vector<std::string>& args) {
    SimOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        if (name == "--state" && !inlineValue) {
            o.printState = true;
        } else if ((name == "--help" || name == "-h") && !inlineValue) {
            o.help = true;
        } else if (TakesValue(name)) {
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
        } else {
            return {std::nullopt, "unknown argument '" + std::string(arg) + "'"};
        }
    }
    return {o, {}};
}

SimOptionsParser::Result SimOptionsParser::Parse(int argc, const char* const* argv) {
    return Parse(app::ArgumentsOf(argc, argv));
}

std::string SimOptionsParser::Usage() {
    return "usage: rushline-sim [options]\n"
           "Plays the game without a window or sound for a span of game time, on the real saved\n"
           "game: a second run goes on where the first stopped.\n"
           "  --data-dir DIR      directory of the saved game (default: the game's data "
           "directory)\n"
           "  --seconds S         game seconds to play (default 60)\n"
           "  --fps F             frames per second of game time, 1 to 1000 (default 60)\n"
           "  --seed N            seed of the random source (default 1)\n"
           "  --bot none|greedy   who plays: nobody, or a thrifty buyer (default none)\n"
           "  --report FILE       CSV, one row per game minute\n"
           "  --state             print the final state as one JSON object on standard output\n"
           "  --save-log FILE     for tests: append every save's table and outcome as JSON lines\n"
           "  --help              print this text\n"
           "Exit status: 0 when the game was saved at the end, 2 for a bad command line or\n"
           "report file, 3 when the final save failed (this run's progress is lost), 4 when a\n"
           "level file of the game cannot be read (the game does not start; nothing is saved).\n";
}

}  // namespace sim
