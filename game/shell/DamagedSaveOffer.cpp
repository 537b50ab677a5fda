/*
 * Start passes three gates in turn, the session's flag, the store's damage report and a non-empty
 * backup list, and then hands the first backup to ReplaceSavePopup.
 */
#include "game/shell/DamagedSaveOffer.h"

#include "engine/core/Runtime.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/progress/SaveKeeper.h"
#include "game/shell/ReplaceSavePopup.h"
#include "game/shell/ShellSession.h"

namespace game {

void DamagedSaveOffer::Start() {
    engine::Runtime& runtime = GetRuntime();
    ShellSession& session = ShellSession::Of(runtime);
    if (session.damagedSaveOffered) {
        return;
    }
    // Set before the checks below, so a start that finds no damage or no backup also uses up the
    // session's one attempt.
    session.damagedSaveOffered = true;
    const engine::PreferencesStore* store = runtime.GetService<engine::PreferencesStore>();
    const auto damage = store != nullptr ? store->DamageFoundAtOpen() : std::nullopt;
    if (!damage) {
        return;
    }
    std::vector<SaveKeeper::Backup> backups = SaveKeeper(runtime).Backups();
    if (backups.empty()) {
        return;  // nothing to offer; the store has said what it found
    }
    ReplaceSavePopup::Ask({.title = kTitle,
                           .question = damage->rebuilt ? kRebuilt : kReplaced,
                           .confirm = "Restore",
                           .table = std::move(backups.front().table),
                           .keepCurrent = damage->rebuilt});
}

}  // namespace game
