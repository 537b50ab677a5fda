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
#include <vector>

#include "app/common/CommandLine.h"
#include "app/common/CommandLineFlags.h"
#include "game/scenes/ContentValidator.h"

namespace {

std::unique_ptr<CLI::App> MakeApp(bool& help, std::vector<std::filesystem::path>& paths) {
    auto app = app::CommandLineFlags::MakeApp(
        "Checks the content the game reads. Without PATH, the game's asset folder;\n"
        "a PATH is a JSON file or a folder searched for *.json.",
        "rushline-validate");
    app::CommandLineFlags::AddHelp(*app, help);
    app::CommandLineFlags::AddValue(
        *app, "PATH", "", "files and folders to check, any number of them",
        [&paths](const std::string& path) -> std::string {
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) {
                return "no such file or folder: " + path;
            }
            paths.emplace_back(path);
            return {};
        },
        true)
        ->expected(-1);  // any number of paths
    app->footer("Exit status: 0 valid, 1 problems found, 2 bad arguments.");
    return app;
}

}  // namespace

int main(int argc, char** argv) {
    bool help = false;
    std::vector<std::filesystem::path> paths;
    const auto app = MakeApp(help, paths);
    if (const std::string error = app::CommandLineFlags::Parse(*app, app::ArgumentsOf(argc, argv));
        !error.empty()) {
        std::fprintf(stderr, "rushline-validate: %s\n%s", error.c_str(), app->help().c_str());
        return 2;
    }
    if (help) {
        std::fputs(app->help().c_str(), stdout);
        return 0;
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
