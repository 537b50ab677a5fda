/*
 * Stores each backup as a numbered file and uses the number in the name as the sole record of age.
 * Listing scans the folder, parses the names and sorts by number before reading the contents.
 * Adding clears leftovers, takes the highest number plus one, writes and syncs a partial file,
 * renames it, syncs the folder, and only then prunes. That order means a failure before the rename
 * leaves the older backups alone.
 */
#include "engine/prefs/FileBackups.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPartial = ".partial";

/// The number of a backup's file name; empty for any other name.
std::optional<std::uint64_t> NumberOf(const std::string& name) {
    const std::string prefix = FileBackups::kPrefix;
    const std::string suffix = FileBackups::kSuffix;
    // Demands at least one character between prefix and suffix, so "preferences-backup-.txt" is
    // refused.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
        return std::nullopt;
    }
    const std::string digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Eighteen digits always fit in 64 bits, so stoull below cannot throw for a number out of
    // range.
    if (digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoull(digits);
}

// Writes `text` to the new file `path` and syncs it; false with `error` set when it could not.
bool WriteSynced(const fs::path& path, std::string_view text, std::string& error) {
    // O_EXCL refuses an existing file, which is why Add clears leftover partials before it writes.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t wrote = write(fd, text.data() + at, text.size() - at);
        // A signal interrupted the call before anything was written, so the same range is tried
        // again.
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            error = std::strerror(errno);
            close(fd);
            return false;
        }
        // write may accept fewer bytes than asked; the next round continues from here.
        at += static_cast<std::size_t>(wrote);
    }
    const bool synced = fsync(fd) == 0;
    if (!synced) {
        error = std::strerror(errno);
    }
    // close stands first so the descriptor is released even when the sync failed.
    return close(fd) == 0 && synced;
}

// Syncing the folder makes the rename itself durable, not just the file's contents. It is best
// effort: a failure here is not reported to the caller.
void SyncDirectory(const fs::path& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

std::vector<FileBackups::Found> FileBackups::Files() const {
    std::vector<Found> found;
    std::error_code error;
    // With an error code, a folder that cannot be opened, such as one not yet created, gives an
    // empty list instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_, error)) {
        if (const auto number = NumberOf(entry.path().filename().string())) {
            found.push_back({*number, entry.path()});
        }
    }
    // Compares numbers, not names: as text, "10" would sort below "9".
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.number > b.number; });
    return found;
}

std::vector<PreferencesBackups::Backup> FileBackups::List() const {
    std::vector<Backup> backups;
    for (const Found& file : Files()) {
        std::ifstream in(file.path, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.is_open() || in.bad()) {
            Log::Error("backups: " + file.path.string() + " cannot be read; it is left out");
            continue;
        }
        backups.push_back({file.number, std::move(text)});
    }
    return backups;
}

void FileBackups::RemoveLeftovers() const {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_, error)) {
        const std::string name = entry.path().filename().string();
        // Strips the ending and requires a backup's name beneath it:
        // "preferences-backup-7.txt.partial" is removed, "notes.partial" stays.
        if (name.ends_with(kPartial) &&
            NumberOf(name.substr(0, name.size() - std::strlen(kPartial)))) {
            fs::remove(entry.path(), error);
        }
    }
}

bool FileBackups::Add(std::string_view text, std::size_t keep) {
    const std::string failed = "backups: no backup could be kept in " + directory_.string() + " (";
    std::error_code error;
    fs::create_directories(directory_, error);
    RemoveLeftovers();
    // Taken before the new file exists, so it holds just the older backups, newest first; both the
    // numbering and the pruning rely on that.
    const std::vector<Found> before = Files();
    // One above the highest, so gaps are not refilled: with 5 and 3 present the new one is 6.
    const std::uint64_t number = before.empty() ? 1 : before.front().number + 1;
    const fs::path path = directory_ / (kPrefix + std::to_string(number) + kSuffix);
    const fs::path partial = fs::path(path.string() + kPartial);
    std::string why;
    if (!WriteSynced(partial, text, why)) {
        fs::remove(partial, error);
        Log::Error(failed + why + ")");
        return false;
    }
    // Both names are in the same folder, so the rename swaps the name in one step without copying
    // data.
    fs::rename(partial, path, error);
    if (error) {
        fs::remove(partial, error);
        Log::Error(failed + error.message() + ")");
        return false;
    }
    SyncDirectory(directory_);
    // The new one counts among those kept.
    const std::size_t older = std::max<std::size_t>(keep, 1) - 1;
    // With keep 3 and older backups 5, 4, 3, 2, the new 6 stays with 5 and 4, while 3 and 2 go. A
    // file that cannot be removed is found again by the next add.
    for (std::size_t i = older; i < before.size(); ++i) {
        fs::remove(before[i].path, error);
    }
    return true;
}

}  // namespace engine
