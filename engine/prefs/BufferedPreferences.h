// BufferedPreferences — the in-memory half shared by every preferences backend.
//
// Holds the current table (what the getters read) and the changes made since the last successful
// save. A backend only implements `Commit`: write those changes durably, all or nothing. A
// backend that stores the whole table in one piece (browser storage) writes `entries` instead
// and ignores the change list.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PreferencesStore.h"

namespace engine {

/// What changed since the last successful save.
struct PreferenceChanges {
    /// DeleteAll ran: the durable copy is emptied before `keys` is applied.
    bool clearedAll = false;
    /// Key → its new value, or nullopt when the key was deleted.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> keys;

    bool Empty() const { return !clearedAll && keys.empty(); }
};

class BufferedPreferences : public PreferencesStore {
public:
    bool HasKey(std::string_view key) const final;
    int GetInt(std::string_view key, int fallback = 0) const final;
    float GetFloat(std::string_view key, float fallback = 0.0f) const final;
    std::string GetString(std::string_view key, std::string_view fallback = "") const final;
    void SetInt(std::string_view key, int value) final;
    void SetFloat(std::string_view key, float value) final;
    void SetString(std::string_view key, std::string_view value) final;
    void DeleteKey(std::string_view key) final;
    void DeleteAll() final;
    /// Hands the pending changes to `Commit`; on success they are no longer pending.
    bool Save() final;

    const PreferenceTable& Entries() const final { return entries_; }
    /// The changes the next `Save` writes.
    const PreferenceChanges& PendingChanges() const { return pending_; }
    bool HasUnsavedChanges() const { return !pending_.Empty(); }

protected:
    BufferedPreferences() = default;

    /// Writes `changes` durably and atomically; `entries` is the whole table after them.
    /// Returns false, after logging why, when nothing was written.
    virtual bool Commit(const PreferenceChanges& changes, const PreferenceTable& entries) = 0;

    /// Replaces the table with values read from the backend; nothing is pending afterwards.
    void Adopt(PreferenceTable entries);

private:
    void Set(std::string_view key, PreferenceValue value);

    PreferenceTable entries_;
    PreferenceChanges pending_;
};

}  // namespace engine
