/*
 * Keeps two structures in step: the table the getters read, and a change list with the latest
 * outcome for each key touched since the last successful save. Setters and deletes edit both at
 * once. Save offers both to the backend's Commit and empties the list on success, so after a
 * failure the next Save retries the old changes merged with newer ones.
 */
#include "engine/prefs/BufferedPreferences.h"

#include <utility>

namespace engine {
namespace {

template <class T>
const T* Find(const PreferenceTable& table, std::string_view key) {
    auto it = table.find(key);
    // get_if gives null for another type, so a missing key and a mistyped one both lead to the
    // caller's fallback.
    return it == table.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool BufferedPreferences::HasKey(std::string_view key) const {
    return entries_.contains(key);
}

int BufferedPreferences::GetInt(std::string_view key, int fallback) const {
    const int* value = Find<int>(entries_, key);
    return value ? *value : fallback;
}

float BufferedPreferences::GetFloat(std::string_view key, float fallback) const {
    const float* value = Find<float>(entries_, key);
    return value ? *value : fallback;
}

std::string BufferedPreferences::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find<std::string>(entries_, key);
    return value ? *value : std::string(fallback);
}

void BufferedPreferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void BufferedPreferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void BufferedPreferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void BufferedPreferences::Set(std::string_view key, PreferenceValue value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    // The table took a copy above, so the value can be moved here; moving it earlier would store
    // an emptied string in one of the two.
    pending_.keys.insert_or_assign(std::string(key), std::move(value));
}

void BufferedPreferences::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        entries_.erase(it);
    }
    pending_.keys.insert_or_assign(std::string(key), std::nullopt);
}

void BufferedPreferences::DeleteAll() {
    entries_.clear();
    // The wipe supersedes earlier changes. A key set afterwards enters the fresh list and
    // survives, because the clear is applied first.
    pending_.keys.clear();
    pending_.clearedAll = true;
}

bool BufferedPreferences::Save() {
    if (!Commit(pending_, entries_)) {
        return false;
    }
    pending_ = PreferenceChanges{};
    return true;
}

void BufferedPreferences::Adopt(PreferenceTable entries) {
    entries_ = std::move(entries);
    pending_ = PreferenceChanges{};
}

}  // namespace engine
