// PreferencesStore — the player's key-value store: progress, settings and small records.
//
// What it is for: keys map to an int, a float or a string. A set is visible to the next get
// at once (the values live in memory); `Save` makes everything set since the last save
// durable in one atomic step, so a crash or kill at any moment loses at most the sets made
// since the last successful `Save`. A value has the type it was last set with: reading it as
// another type returns the caller's fallback, as players' engines do.
//
// Frame phase: none. Every call runs at once on the frame-loop thread; `Save` blocks until the
// backend has written (one sync of the disk on the desktop, a fraction of a millisecond to a
// few), so the game saves at its save points, not every frame.
//
// What it never does: throw, crash on a damaged or unreadable store, write anything outside
// `Save`, or overwrite a store without keeping a copy (an unreadable one is kept aside and the
// game starts with an empty store; a damaged one whose entries can all be read is copied aside
// and rebuilt from them, so the game keeps its progress). A failed `Save` is logged on the
// error tier, returns false and keeps every value in memory; the next `Save` tries again with
// all of them.
//
// Backends: MemoryPreferences (tests, headless runs), SqlitePreferences (desktop), and a
// browser-storage backend on the web. All derive from BufferedPreferences, which holds the
// in-memory table and the changes not yet saved.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// One stored value; the alternative is the type it was last set with.
using PreferenceValue = std::variant<int, float, std::string>;
/// Key → value, ordered by key.
using PreferenceTable = std::map<std::string, PreferenceValue, std::less<>>;

/// What opening found wrong with the store, for the game to tell the player.
struct StoreDamage {
    /// True when the damaged store was rebuilt from every entry it still held (the player's
    /// values are all there); false when it could not be read and the store started empty.
    bool rebuilt = false;
    /// Where the damaged original was kept: a file, or a key of the browser's storage.
    std::string keptAt;
};

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    /// True when the key holds a value of any type.
    virtual bool HasKey(std::string_view key) const = 0;

    /// The int at `key`, or `fallback` when the key is missing or holds another type.
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    /// The float at `key`, or `fallback` when the key is missing or holds another type.
    virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
    /// The string at `key`, or `fallback` when the key is missing or holds another type.
    virtual std::string GetString(std::string_view key, std::string_view fallback = "") const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    /// Removes the key; a missing key is no error.
    virtual void DeleteKey(std::string_view key) = 0;
    /// Removes every key.
    virtual void DeleteAll() = 0;

    /// Makes every change since the last successful save durable, all or nothing.
    /// Returns false (and logs why) when the backend could not write; the values stay.
    virtual bool Save() = 0;

    /// Every current value, saved or not, by key. Valid until the next set or delete.
    virtual const PreferenceTable& Entries() const = 0;
    /// Set when opening found the store damaged and kept the original aside (the error line
    /// was logged then); empty when it opened as it was, or nothing could be kept aside.
    virtual std::optional<StoreDamage> DamageFoundAtOpen() const { return std::nullopt; }
};

}  // namespace engine
