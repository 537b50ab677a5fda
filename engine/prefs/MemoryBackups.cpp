/*
 * Keeps backups in a vector ordered newest first, numbering them from 1, and can be told to refuse
 * a set number of adds.
 */
#include "engine/prefs/MemoryBackups.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

std::vector<PreferencesBackups::Backup> MemoryBackups::List() const {
    return kept_;
}

bool MemoryBackups::Add(std::string_view text, std::size_t keep) {
    if (failuresLeft_ > 0) {
        --failuresLeft_;
        Log::Error("backups: the backup could not be kept (a failure asked for by a test)");
        return false;
    }
    kept_.insert(kept_.begin(), Backup{++lastNumber_, std::string(text)});
    // The min keeps resize from growing the vector with blank backups; a keep of 0 counts as 1.
    kept_.resize(std::min(kept_.size(), std::max<std::size_t>(keep, 1)));
    return true;
}

}  // namespace engine
