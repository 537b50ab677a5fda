// SaveKeeper — what keeps the player's save from being lost: the save code of the whole store
// (export), the rolling backups beside it, and the one way a save is replaced (an import or a
// restored backup).
//
// Backups are save codes on the runtime's PreferencesBackups shelf, the newest kKept of them. The
// game keeps one when it has just saved successfully and at least kRotationSeconds of play have
// passed since the last one; the play time since then is kept in the store ("BackupPlaySeconds",
// seconds as a float), so short sessions add up. A backup identical to the newest one is not
// kept twice. Replacing a save is always preceded, by the caller, by a backup of the current one
// (KeepCurrent), and fails without changing anything when that cannot be kept.
//
// A plain helper over the runtime's services: it keeps no state of its own. Without a store
// nothing is exported or replaced; without a shelf no backup is kept or listed.
//
// Frame phase: whenever the game saves (the rotation), and on the player's taps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PreferencesStore.h"
#include "game/progress/SaveCode.h"

namespace engine {
class PreferencesBackups;
class Runtime;
}  // namespace engine

namespace game {

class SaveKeeper {
public:
    static constexpr std::size_t kKept = 5;
    /// Seconds of play (unscaled time in the game scene) between two rolling backups.
    static constexpr float kRotationSeconds = 600.0f;
    static constexpr std::string_view kPlayedKey = "BackupPlaySeconds";

    struct Backup {
        std::uint64_t number = 0;
        engine::PreferenceTable table;
        SaveCode::Summary summary;
    };

    explicit SaveKeeper(engine::Runtime& runtime);

    /// The code of everything the store holds now (the caller saves the game first).
    std::string ExportCode() const;
    /// The backups whose codes still read, newest first.
    std::vector<Backup> Backups() const;
    /// Keeps what the store holds as the newest backup. False when there is no store or shelf or
    /// the shelf could not write (logged); true also when it equals the newest one already kept.
    bool KeepCurrent();
    /// Replaces the whole store with `table` and saves it; false when the save failed (the store
    /// then holds `table` in memory and says why).
    bool Replace(const engine::PreferenceTable& table);

    // ---- the rotation, around each save of the game --------------------------------------------
    /// Before a save: adds `played` seconds to the play since the last backup. Returns that total
    /// when it reaches kRotationSeconds (a backup is due, and the store's count starts again
    /// from 0); empty otherwise.
    std::optional<float> CountPlay(float played);
    /// After a save that was due a backup (`due` from CountPlay): keeps it when `saved`; else
    /// puts the count back, so the next successful save takes it.
    void AfterSave(std::optional<float> due, bool saved);

private:
    engine::PreferencesStore* store_;
    engine::PreferencesBackups* shelf_;
};

}  // namespace game
