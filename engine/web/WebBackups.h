// WebBackups — the web's shelf of backups: one item of the browser's local storage each, beside
// the store's own ("<store key>.backup-<number>").
//
// Each backup is a single synchronous `localStorage.setItem`, whole or not at all; the oldest
// beyond the number to keep are removed only after the new one is stored, so a full storage that
// refuses it (logged) leaves the shelf as it was. The backups are a few KiB each, well inside the
// browser's bound for a site.
//
// Only for the web build.
#pragma once

#include <string>

#include "engine/prefs/PreferencesBackups.h"

namespace engine {

class WebBackups final : public PreferencesBackups {
public:
    /// Backups beside the store kept under `storageKey`.
    explicit WebBackups(const std::string& storageKey);

    std::vector<Backup> List() const override;
    bool Add(std::string_view text, std::size_t keep) override;

private:
    std::string prefix_;
};

}  // namespace engine
