// WebPreferences — the preferences store in the browser's local storage.
//
// The whole table is one JSON text under one storage key, written by a single synchronous
// `localStorage.setItem` in `Save`, so a save is atomic and completes inside the page's
// visibilitychange/pagehide handlers, before a phone freezes or discards the page. The text
// form is PreferencesJson's.
//
// Failure handling, none of which stops the game:
//   - storage unavailable (private mode, blocked cookies) or full: `Save` logs an error and
//     returns false; the values stay in memory and the next `Save` tries again;
//   - stored text that is not ours (damaged, hand-edited, another program's): one error line
//     names the storage key, the text is copied to "<key>.damaged-<time>" and the game starts
//     empty; if that copy cannot be made, nothing is ever written over the damaged text in this
//     run (saves fail and say why).
// It asks the browser to keep the data (`navigator.storage.persist()`), since some browsers
// evict script-written storage of sites not visited for a while.
//
// Only for the web build.
#pragma once

#include <string>

#include "engine/prefs/BufferedPreferences.h"

namespace engine {

class WebPreferences final : public BufferedPreferences {
public:
    /// Reads the table stored under `storageKey`.
    explicit WebPreferences(std::string storageKey = "rushline.preferences");

    const std::string& StorageKey() const { return key_; }
    /// The key the damaged text was copied to at start; empty when the text was fine.
    const std::string& DamagedCopyKey() const { return damagedCopy_; }
    /// The damaged text, copied aside (the store started empty).
    std::optional<StoreDamage> DamageFoundAtOpen() const override;

protected:
    bool Commit(const PreferenceChanges& changes, const PreferenceTable& entries) override;

private:
    void Load();

    std::string key_;
    std::string damagedCopy_;
    bool protectDamaged_ = false;  // the damaged text could not be copied: never overwrite it
};

}  // namespace engine
