// MemoryBackups — a shelf of backups that lives in memory, for tests and headless runs.
// `FailNextAdds(n)` makes the next n adds fail (logged, returning false).
#pragma once

#include <vector>

#include "engine/prefs/PreferencesBackups.h"

namespace engine {

class MemoryBackups final : public PreferencesBackups {
public:
    std::vector<Backup> List() const override;
    bool Add(std::string_view text, std::size_t keep) override;

    void FailNextAdds(int count) { failuresLeft_ = count; }

private:
    std::vector<Backup> kept_;  // newest first
    std::uint64_t lastNumber_ = 0;
    int failuresLeft_ = 0;
};

}  // namespace engine
