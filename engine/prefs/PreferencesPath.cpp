/*
 * Picks the data directory by trying sources in a fixed order and returning the first usable one.
 * Resolving only computes a path; the preferences variant also creates the directory and appends
 * the file name. Failures are logged, not thrown, so the caller still gets a path.
 */
#include "engine/prefs/PreferencesPath.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::optional<std::filesystem::path> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::filesystem::path Absolute(const std::filesystem::path& path) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    // When no absolute form can be found, the path is used as given.
    return error ? path : absolute;
}

}  // namespace

std::filesystem::path ResolveDataDirectory(const std::optional<std::string>& dataDirFlag) {
    if (dataDirFlag && !dataDirFlag->empty()) {
        return Absolute(*dataDirFlag);
    }
    // This directory is used as it is, with no "rushline" folder added, unlike the two shared
    // locations below.
    if (auto dir = Environment("RUSHLINE_DATA_DIR")) {
        return Absolute(*dir);
    }
    // A relative value is skipped, not resolved: "data" falls through to HOME.
    if (auto xdg = Environment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
        return *xdg / "rushline";
    }
    if (auto home = Environment("HOME")) {
        return *home / ".local" / "share" / "rushline";
    }
    Log::Warning(
        "Neither HOME nor XDG_DATA_HOME is set; keeping the player's data in ./rushline-data");
    return Absolute("rushline-data");
}

std::filesystem::path ResolvePreferencesPath(const std::optional<std::string>& dataDirFlag) {
    const std::filesystem::path dir = ResolveDataDirectory(dataDirFlag);
    std::error_code error;
    // An existing directory is not an error.
    std::filesystem::create_directories(dir, error);
    if (error) {
        Log::Error("Could not create the data directory " + dir.string() + ": " + error.message());
    }
    return dir / kPreferencesFileName;
}

}  // namespace engine
