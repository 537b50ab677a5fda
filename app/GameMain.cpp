// rushline — the desktop game. See app/desktop/GameOptions.h for the command line.
#include <iostream>

#include "app/desktop/DesktopGame.h"
#include "app/desktop/GameOptions.h"

// Ends in one of three ways: status 2 with the error and usage on stderr, the help text with
// status 0, or whatever status DesktopGame::Run returns.
int main(int argc, char** argv) {
    const auto parsed = desktop::GameOptionsParser::Parse(argc, argv);
    if (!parsed.options) {
        std::cerr << "rushline: " << parsed.error << "\n" << desktop::GameOptionsParser::Usage();
        return 2;
    }
    if (parsed.options->help) {
        std::cout << desktop::GameOptionsParser::Usage();
        return 0;
    }
    return desktop::DesktopGame(*parsed.options).Run();
}
