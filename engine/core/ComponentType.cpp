/*
 * Fills a class's cache of cast answers when the lock-free search in Is finds none.
 */
#include "engine/core/ComponentType.h"

namespace engine {

bool ComponentType::Learn(const ComponentType* target, const Component& component,
                          Probe probe) const {
    const bool is = probe(component);
    std::lock_guard<std::mutex> lock(fill_);
    const std::size_t n = count_.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].target == target) {
            return is;  // remembered meanwhile (another thread asked too)
        }
    }
    // When the table is full the answer is still returned, but the probe runs again next time.
    if (n < kCapacity) {
        entries_[n] = {target, is};
        // Stored after the entry is written, so a reader that sees the new count sees a complete
        // entry.
        count_.store(n + 1, std::memory_order_release);
    }
    return is;
}

}  // namespace engine
