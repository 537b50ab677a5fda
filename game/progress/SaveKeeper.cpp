/*
 * Moves whole saves between the preferences store and the shelf of backups, with save codes as the
 * form in between. Around each save of the game, CountPlay runs first and its result goes to
 * AfterSave, which either keeps a backup or restores the count. The play count lives in the store
 * itself, so it is part of the exported codes and is replaced along with everything else.
 */
#include "game/progress/SaveKeeper.h"

#include <type_traits>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferencesBackups.h"

namespace game {

SaveKeeper::SaveKeeper(engine::Runtime& runtime)
    : store_(runtime.GetService<engine::PreferencesStore>()),
      shelf_(runtime.GetService<engine::PreferencesBackups>()) {}

std::string SaveKeeper::ExportCode() const {
    return SaveCode::Write(store_ != nullptr ? store_->Entries() : engine::PreferenceTable{});
}

std::vector<SaveKeeper::Backup> SaveKeeper::Backups() const {
    std::vector<Backup> backups;
    if (shelf_ == nullptr) {
        return backups;
    }
    for (engine::PreferencesBackups::Backup& kept : shelf_->List()) {
        SaveCode::Reading reading = SaveCode::Read(kept.text);
        if (!reading.table) {
            engine::Log::Error("backups: backup " + std::to_string(kept.number) +
                               " cannot be used (" + reading.detail + "); it is left out");
            continue;
        }
        // Must come before the next line, which moves the table out of `reading`.
        const SaveCode::Summary summary = SaveCode::Summarise(*reading.table);
        backups.push_back({kept.number, std::move(*reading.table), summary});
    }
    return backups;
}

bool SaveKeeper::KeepCurrent() {
    if (store_ == nullptr || shelf_ == nullptr) {
        engine::Log::Error("backups: nowhere to keep a backup of the game");
        return false;
    }
    const std::string code = ExportCode();
    const std::vector<engine::PreferencesBackups::Backup> kept = shelf_->List();
    if (!kept.empty() && kept.front().text == code) {
        return true;
    }
    return shelf_->Add(code, kKept);
}

bool SaveKeeper::Replace(const engine::PreferenceTable& table) {
    if (store_ == nullptr) {
        return false;
    }
    // Cleared first, so that keys missing from `table` do not survive from the old save.
    store_->DeleteAll();
    for (const auto& [key, value] : table) {
        std::visit(
            [&, &k = key](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int>) {
                    store_->SetInt(k, v);
                } else if constexpr (std::is_same_v<V, float>) {
                    store_->SetFloat(k, v);
                } else {
                    store_->SetString(k, v);
                }
            },
            value);
    }
    return store_->Save();
}

std::optional<float> SaveKeeper::CountPlay(float played) {
    if (store_ == nullptr || shelf_ == nullptr) {
        return std::nullopt;
    }
    float total = store_->GetFloat(kPlayedKey, 0.0f);
    // Negating the range also catches NaN, for which both comparisons are false.
    if (!(total >= 0.0f && total < 1e9f)) {
        total = 0.0f;  // damaged: start counting again
    }
    total += played;
    if (total < kRotationSeconds) {
        store_->SetFloat(kPlayedKey, total);
        return std::nullopt;
    }
    // Reset before the game is saved, so that the save and its backup hold a count of 0. With 590
    // stored and 15 played, 605 is returned.
    store_->SetFloat(kPlayedKey, 0.0f);
    return total;
}

void SaveKeeper::AfterSave(std::optional<float> due, bool saved) {
    if (!due) {
        return;
    }
    if (!saved) {
        // With 605 put back, the next CountPlay is due again at once. A set `due` means CountPlay
        // found a store, so no null test is needed.
        store_->SetFloat(kPlayedKey, *due);
        return;
    }
    KeepCurrent();
}

}  // namespace game
