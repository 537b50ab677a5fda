// PreferencesBackups — a shelf of the last few copies of the player's store, kept apart from it,
// so a store that breaks (a damaged file, a bad overwrite) still leaves something to go back to.
//
// What it is for: the game hands it one text per copy (what it holds is the game's business: a
// save code, which carries its own checksum) and reads them back, newest first. Each backup has
// a number that grows with every one added, so their order survives restarts and clocks that
// jump.
//
// Frame phase: none. Calls run at once on the frame-loop thread; `Add` writes before it returns
// (one small file and a sync on the desktop, one storage item on the web).
//
// What it never does: throw, replace a backup in place (a new one is written whole before the
// oldest goes), or drop a backup because a newer one could not be written. A failed `Add` is
// logged on the error tier and returns false; what was kept stays.
//
// Backends: FileBackups (files beside the desktop store), MemoryBackups (tests, headless runs),
// and a browser-storage one on the web.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferencesBackups {
public:
    struct Backup {
        std::uint64_t number = 0;  ///< grows with each backup added
        std::string text;
    };

    virtual ~PreferencesBackups() = default;

    /// Every backup kept, newest first.
    virtual std::vector<Backup> List() const = 0;
    /// Keeps `text` as the newest backup, then removes all but the newest `keep` (at least 1).
    /// False, logged, when it could not be kept; the older ones are then left as they were.
    virtual bool Add(std::string_view text, std::size_t keep) = 0;
};

}  // namespace engine
