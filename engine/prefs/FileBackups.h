// FileBackups — the desktop's shelf of backups: one small text file each, in the folder of the
// preferences store ("preferences-backup-<number>.txt").
//
// A backup is written to a file of its own ("….txt.partial"), synced, then renamed to its name
// and the folder synced, so a crash or a power cut leaves either the whole new backup or none,
// never a torn one; only then are the oldest beyond the number to keep removed. Files that are
// not backups are never touched; a ".partial" left by a crash is removed at the next add. A
// backup that cannot be read is left out of the list (and named on the error tier: a lost
// backup is lost progress, so it is said even with the log switched off).
#pragma once

#include <filesystem>

#include "engine/prefs/PreferencesBackups.h"

namespace engine {

class FileBackups final : public PreferencesBackups {
public:
    static constexpr const char* kPrefix = "preferences-backup-";
    static constexpr const char* kSuffix = ".txt";

    explicit FileBackups(std::filesystem::path directory) : directory_(std::move(directory)) {}

    const std::filesystem::path& Directory() const { return directory_; }
    std::vector<Backup> List() const override;
    bool Add(std::string_view text, std::size_t keep) override;

private:
    struct Found {
        std::uint64_t number;
        std::filesystem::path path;
    };
    /// The backup files in the folder, newest first.
    std::vector<Found> Files() const;
    void RemoveLeftovers() const;

    std::filesystem::path directory_;
};

}  // namespace engine
