// Where the desktop game keeps the player's data.
//
// Order: the `--data-dir DIR` command-line value, else the environment variable
// RUSHLINE_DATA_DIR, else $XDG_DATA_HOME/rushline (only when it is an absolute path, as the XDG
// rules ask), else $HOME/.local/share/rushline, else ./rushline-data (logged as a warning).
// Empty values count as not given. A relative DIR is taken from the current directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// File name of the SQLite preferences store inside the data directory.
inline constexpr const char* kPreferencesFileName = "preferences.sqlite";

/// The data directory, without touching the file system.
std::filesystem::path ResolveDataDirectory(const std::optional<std::string>& dataDirFlag);

/// The preferences file inside the data directory. Creates the directory when missing; a
/// failure is logged and the path still returned (the store then reports that it cannot save).
std::filesystem::path ResolvePreferencesPath(const std::optional<std::string>& dataDirFlag);

}  // namespace engine
