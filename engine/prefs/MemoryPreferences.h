// MemoryPreferences — a preferences store that lives only in memory, for tests and headless runs.
//
// `Save` copies the pending changes into a "durable" table that stands for the disk:
// `Reopened()` gives the store a restarted game would find, with exactly what was saved.
// `FailNextSaves(n)` makes the next n saves fail (logged, returning false) to exercise the
// error paths of the callers.
#pragma once

#include "engine/prefs/BufferedPreferences.h"

namespace engine {

class MemoryPreferences final : public BufferedPreferences {
public:
    MemoryPreferences() = default;
    /// A store whose durable and current contents are `saved`.
    explicit MemoryPreferences(PreferenceTable saved);

    /// A new store holding only what was saved here, as after a restart.
    MemoryPreferences Reopened() const { return MemoryPreferences(durable_); }
    /// What the last successful save left on the "disk".
    const PreferenceTable& Durable() const { return durable_; }

    /// The next `count` calls of Save fail without writing (0 clears it).
    void FailNextSaves(int count) { failuresLeft_ = count; }
    /// Calls of Save, successful or not.
    int SaveCalls() const { return saveCalls_; }
    /// Calls of Save that succeeded.
    int SuccessfulSaves() const { return successfulSaves_; }
    /// Plays a store whose opening found damage (a test of what the game then offers).
    void SetDamageFoundAtOpen(std::optional<StoreDamage> damage) { damage_ = std::move(damage); }
    std::optional<StoreDamage> DamageFoundAtOpen() const override { return damage_; }

protected:
    bool Commit(const PreferenceChanges& changes, const PreferenceTable& entries) override;

private:
    PreferenceTable durable_;
    int failuresLeft_ = 0;
    int saveCalls_ = 0;
    int successfulSaves_ = 0;
    std::optional<StoreDamage> damage_;
};

}  // namespace engine
