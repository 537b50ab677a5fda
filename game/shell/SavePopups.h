// SavePopups — builds what keeps the player's save safe into the shell's popup root: "Save and
// backups" (SaveBackupsPopup), the list of backups (RestoreBackupPopup), the question before a
// save replaces the game (ReplaceSavePopup) and the start's offer of a backup after a damaged
// store (DamagedSaveOffer). Built before the root's Popup component, which collects them.
//
// Object names (for scripted taps), under "ShellCanvas/Popups/":
//   "SaveBackupsPopup/Panel/<Export|Import|Restore|Status>",
//   "RestoreBackupPopup/Panel/<Backup1 … Backup5|Message>",
//   "ReplaceSavePopup/Panel/<Replace|Cancel|Message>", each popup's "…/Panel/Close".
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class SaveAndLoad;
class UiKit;

class SavePopups {
public:
    /// `save` is the game's save component (nullptr when the progression is left out).
    static void Build(const UiKit& kit, engine::GameObject& popupRoot, SaveAndLoad* save);
};

}  // namespace game
