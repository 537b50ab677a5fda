// SaveLoggingStore — the preferences store of a headless run that also writes down every save it
// makes, for checks that kill the run at random moments (scripts/kill-loop): whenever it dies,
// the store must hold what the last save that completed wrote, or what the save being made
// writes.
//
// Before each Save it appends one line with the whole table that save makes durable, after it
// one line with the outcome:
//   {"save":N,"entries":{"money":["s","190"],"MetroLevel":["i",0],"loadSpeed":["f",0.2...],...}}
//   {"saved":N,"ok":true}
// (floats as the double they widen to, NaN and infinities as null). Each line is flushed to the
// file before the store goes on, so a kill leaves every line complete but perhaps the last.
// Every other call goes to the wrapped store unchanged.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/BufferedPreferences.h"

namespace sim {

class SaveLoggingStore final : public engine::PreferencesStore {
public:
    /// Wraps `store`; the lines go to `logPath` (appended). A log that cannot be opened or written
    /// is reported on standard error once, and the saves go on without it.
    SaveLoggingStore(std::unique_ptr<engine::BufferedPreferences> store,
                     const std::string& logPath);
    ~SaveLoggingStore() override;
    SaveLoggingStore(const SaveLoggingStore&) = delete;
    SaveLoggingStore& operator=(const SaveLoggingStore&) = delete;

    bool HasKey(std::string_view key) const override { return store_->HasKey(key); }
    int GetInt(std::string_view key, int fallback) const override {
        return store_->GetInt(key, fallback);
    }
    float GetFloat(std::string_view key, float fallback) const override {
        return store_->GetFloat(key, fallback);
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return store_->GetString(key, fallback);
    }
    void SetInt(std::string_view key, int value) override { store_->SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { store_->SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        store_->SetString(key, value);
    }
    void DeleteKey(std::string_view key) override { store_->DeleteKey(key); }
    void DeleteAll() override { store_->DeleteAll(); }
    const engine::PreferenceTable& Entries() const override { return store_->Entries(); }
    std::optional<engine::StoreDamage> DamageFoundAtOpen() const override {
        return store_->DamageFoundAtOpen();
    }
    bool Save() override;

private:
    void WriteLine(const std::string& line);

    std::unique_ptr<engine::BufferedPreferences> store_;
    std::FILE* log_ = nullptr;
    long long saves_ = 0;
};

}  // namespace sim
