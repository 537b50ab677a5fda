// Helpers for the preferences tests: a scratch directory and a log catcher.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace prefs_test {

/// A fresh directory under the system's temp folder, removed with everything in it.
class ScratchDir {
public:
    explicit ScratchDir(
        const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::string pattern = (parent / "rushline-prefs-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    /// Every entry of the directory whose name starts with `prefix`.
    std::vector<std::filesystem::path> Matching(std::string_view prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            if (entry.path().filename().string().starts_with(prefix)) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

private:
    std::filesystem::path path_;
};

inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Copies the store's files into `into` as a kill at this moment would leave them: the file and
/// the journal or log beside it. Returns the copy of the file. An open store holds its file
/// locked, so this is how a test reads what a crash now would leave.
inline std::filesystem::path CopyAsAKillLeavesIt(const std::filesystem::path& file,
                                                 const ScratchDir& into) {
    const std::filesystem::path copy = into / file.filename().string();
    for (const char* suffix : {"", "-journal", "-wal"}) {
        const std::filesystem::path from = file.string() + suffix;
        if (std::filesystem::exists(from)) {
            WriteAll(copy.string() + suffix, ReadAll(from));
        }
    }
    return copy;
}

/// Collects log lines while alive.
class LogCatcher {
public:
    LogCatcher() {
        engine::Log::SetEnabled(true);
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            (level == engine::LogLevel::Error ? errors : others).emplace_back(line);
        });
    }
    ~LogCatcher() { engine::Log::SetSink({}); }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    std::vector<std::string> errors;
    std::vector<std::string> others;  ///< warnings and information
};

}  // namespace prefs_test
