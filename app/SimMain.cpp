// rushline-sim — plays the game headless for a span of game time on the real store.
// Exit status: 0 after a run whose final save succeeded, 2 for a bad command line (with the
// usage on standard error) or an unwritable report, 3 when the final save failed, 4 when the
// game's level files cannot be read, 5 when another copy holds the save, 6 when the game never
// left the loading screen (see --help).
#include <iostream>

#include "app/sim/SimGame.h"
#include "app/sim/SimOptions.h"

int main(int argc, char** argv) {
    const auto parsed = sim::SimOptionsParser::Parse(argc, argv);
    if (!parsed.options) {
        std::cerr << "rushline-sim: " << parsed.error << "\n" << sim::SimOptionsParser::Usage();
        return 2;
    }
    if (parsed.options->help) {
        std::cout << sim::SimOptionsParser::Usage();
        return 0;
    }
    return sim::SimGame(*parsed.options).Run(std::cout, std::cerr);
}
