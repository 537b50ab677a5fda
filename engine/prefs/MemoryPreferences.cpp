/*
 * Simulates a disk with a second table that Commit updates from the change list, counting attempts
 * and successes and failing on request.
 */
#include "engine/prefs/MemoryPreferences.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

// The durable table copies the argument before the body moves it into the current table.
MemoryPreferences::MemoryPreferences(PreferenceTable saved) : durable_(saved) {
    Adopt(std::move(saved));
}

bool MemoryPreferences::Commit(const PreferenceChanges& changes,
                               const PreferenceTable& /*entries*/) {
    ++saveCalls_;
    if (failuresLeft_ > 0) {
        --failuresLeft_;
        Log::Error("Could not save preferences to memory: failure requested by the test");
        return false;
    }
    // Clearing comes first so that keys set after a DeleteAll are still written.
    if (changes.clearedAll) {
        durable_.clear();
    }
    for (const auto& [key, value] : changes.keys) {
        if (value) {
            durable_.insert_or_assign(key, *value);
        } else if (auto it = durable_.find(key); it != durable_.end()) {
            durable_.erase(it);
        }
    }
    ++successfulSaves_;
    return true;
}

}  // namespace engine
