// rushline-validate — checks the content the game reads before it ships.
//
//   rushline-validate                 the game's own asset folder: every tuning asset, the level
//                                     index and its levels, the sounds the clips name
//   rushline-validate PATH...         the given files; folders are searched for *.json
//
// Prints one line per problem ("file: field: reason"). Exit status: 0 all valid, 1 problems
// found (or the check itself failed), 2 bad arguments.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/scenes/ContentValidator.h"

namespace {

void PrintUsage(std::FILE* to) {
    std::fputs(
        "usage: rushline-validate [PATH...]\n"
        "  Checks the content the game reads. Without PATH, the game's asset folder;\n"
        "  a PATH is a JSON file or a folder searched for *.json.\n"
        "  Exit status: 0 valid, 1 problems found, 2 bad arguments.\n",
        to);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        if (arg.starts_with("-")) {
            std::fprintf(stderr, "rushline-validate: unknown option %s\n", argv[i]);
            PrintUsage(stderr);
            return 2;
        }
        std::error_code ec;
        if (!std::filesystem::exists(argv[i], ec)) {
            std::fprintf(stderr, "rushline-validate: no such file or folder: %s\n", argv[i]);
            PrintUsage(stderr);
            return 2;
        }
        paths.emplace_back(argv[i]);
    }

    std::vector<std::string> problems;
    try {
        problems = paths.empty() ? game::ContentValidator::ValidateAssetRoot()
                                 : game::ContentValidator::ValidatePaths(paths);
    } catch (const std::exception& e) {
        // Content faults are problems above; this is the check failing (a folder it cannot list).
        std::fprintf(stderr, "rushline-validate: the check failed: %s\n", e.what());
        return 1;
    }
    for (const std::string& problem : problems) {
        std::printf("%s\n", problem.c_str());
    }
    if (problems.empty()) {
        std::printf("rushline-validate: all content is valid\n");
        return 0;
    }
    std::printf("rushline-validate: %zu problem%s\n", problems.size(),
                problems.size() == 1 ? "" : "s");
    return 1;
}
