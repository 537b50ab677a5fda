// SimOptions — the command line of rushline-sim, the headless player.
//
//   rushline-sim [--data-dir DIR] [--seconds S] [--fps F] [--seed N] [--bot none|greedy]
//                [--report FILE] [--state] [--save-log FILE] [--ads] [--away SECONDS]
//                [SDK flags: --ad-network, --consent, ...]
//   rushline-sim [--data-dir DIR] --export-save FILE | --import-save FILE
//
// A run starts in the loading scene, as the game does; the player consents when asked. Ads are
// off unless `--ads`: then the ad network runs, every full-screen ad is watched to its end and the
// greedy bot takes the rewards. `--away` starts the run that long after the last save.
//
// The second form plays nothing: it writes the saved game as a save code, or replaces it by one
// (after keeping it as a backup), as "Save and backups" in the game does.
// Parsing (CLI11, the flags in app/common) never exits or prints: a bad command line comes back
// as an error text, and the entry point prints it with the usage and ends with status 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/setup/SdkOptions.h"

namespace sim {

enum class SimBotKind { None, Greedy };

struct SimOptions {
    std::string dataDir;     ///< directory of the preferences store; empty: the default
    double seconds = 60.0;   ///< game seconds to play, 0 to 1e9
    int fps = 60;            ///< frames per game second, 1 to 1000
    std::uint64_t seed = 1;  ///< seed of the game's random source
    SimBotKind bot = SimBotKind::None;
    std::string reportPath;   ///< CSV report, one row per game minute; empty: none
    bool printState = false;  ///< print the final state as JSON on standard output
    /// The ad network runs and the greedy bot takes the offline reward and the bonuses (off:
    /// figures compare with runs before ads).
    bool ads = false;
    /// Seconds the player was away: the run's calendar starts that long after the saved game's
    /// last save (after now for a new game) and moves with the game time. Empty: the device's.
    std::optional<double> awaySeconds;
    sdk::SdkOptions sdk;  ///< what the SDK stand-ins are asked to do
    /// For tests: every save's table and outcome as JSON lines (SaveLoggingStore); empty: none.
    std::string saveLogPath;
    std::string
        exportSavePath;  ///< write the save code here ("-": standard output) instead of playing
    std::string importSavePath;  ///< read a save code from here ("-": standard input) instead
    bool help = false;           ///< --help: print the usage and do nothing else
};

class SimOptionsParser {
public:
    struct Result {
        std::optional<SimOptions> options;
        std::string error;  ///< set when options is empty
    };

    /// Parses the arguments after the program name.
    static Result Parse(const std::vector<std::string>& args);
    static Result Parse(int argc, const char* const* argv);
    /// The usage text, several lines ending with a newline.
    static std::string Usage();
};

}  // namespace sim
