/*
 * Moves saves out of and into the game as text codes through the platform's clipboard, and opens
 * the list of backups. Export and Import each hand the platform a callback, which ends in OnCopied
 * or OnPasted. Results appear on the status line, while a readable pasted save goes on to
 * ReplaceSavePopup, where the player confirms it; the game is not replaced here.
 */
#include "game/shell/SaveBackupsPopup.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/TextLabel.h"
#include "game/progress/SaveAndLoad.h"
#include "game/progress/SaveCode.h"
#include "game/progress/SaveKeeper.h"
#include "game/shell/Popup.h"
#include "game/shell/ReplaceSavePopup.h"
#include "game/shell/RestoreBackupPopup.h"

namespace game {

void SaveBackupsPopup::Start() {
    Listen(m_Export, [this] { Export(); });
    Listen(m_Import, [this] { Import(); });
    Listen(m_Restore, [] { Popup::Show<RestoreBackupPopup>(); });
}

void SaveBackupsPopup::UpdateView() {
    // Each refresh puts the hint back, so the result of an earlier export or import does not
    // linger.
    SetStatus(kHint);
}

void SaveBackupsPopup::SetStatus(const std::string& text) {
    if (engine::TextLabel* status = m_Status.Get()) {
        status->text = text;
    }
}

void SaveBackupsPopup::Export() {
    if (SaveAndLoad* save = m_Save.Get()) {
        save->SaveGame();  // the code holds the game as it is now
    }
    engine::Platform* platform = engine::Platform::Of(GetRuntime());
    if (platform == nullptr) {
        SetStatus(kNoClipboard);
        return;
    }
    // The callback holds a Ref instead of the bare pointer, so a result that arrives when the
    // popup no longer exists finds null and is dropped.
    engine::Ref<SaveBackupsPopup> self(this);
    platform->CopyText(SaveKeeper(GetRuntime()).ExportCode(), [self](engine::ClipboardCopy result) {
        if (SaveBackupsPopup* popup = self.Get()) {
            popup->OnCopied(result);
        }
    });
}

void SaveBackupsPopup::OnCopied(engine::ClipboardCopy result) {
    // There is no default case: a result added to the enum would leave the status line unchanged
    // until it is handled here.
    switch (result) {
        case engine::ClipboardCopy::Copied:
            SetStatus(kCopied);
            break;
        case engine::ClipboardCopy::ShownToCopy:
            SetStatus(kShownToCopy);
            break;
        case engine::ClipboardCopy::Failed:
            SetStatus(kNoClipboard);
            break;
    }
}

void SaveBackupsPopup::Import() {
    engine::Platform* platform = engine::Platform::Of(GetRuntime());
    if (platform == nullptr) {
        SetStatus(kNoClipboard);
        return;
    }
    engine::Ref<SaveBackupsPopup> self(this);
    platform->PasteText([self](std::optional<std::string> text) {
        if (SaveBackupsPopup* popup = self.Get()) {
            popup->OnPasted(text);
        }
    });
}

void SaveBackupsPopup::OnPasted(const std::optional<std::string>& text) {
    // No text, empty text and text made only of blanks are treated alike, so the player reads that
    // nothing was pasted rather than that the code is bad.
    if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos) {
        SetStatus(kNothingPasted);
        return;
    }
    SaveCode::Reading reading = SaveCode::Read(*text);
    // A reading without a table carries the reason for the refusal, which becomes the status text,
    // and the current game is left alone.
    if (!reading.table) {
        SetStatus(SaveCode::Message(reading.refusal));
        return;
    }
    // The table is moved out of the reading, which is not used afterwards. keepCurrent is not
    // named and so stays true, which is what makes the question's promise of a backup hold.
    ReplaceSavePopup::Ask({.title = "Import save",
                           .question = "Replace your game with this save? Your game is kept as "
                                       "a backup first.",
                           .confirm = "Import",
                           .table = std::move(*reading.table)});
}

void SaveBackupsPopup::RemapReferences(const engine::CloneMap& map) {
    BasePopup::RemapReferences(map);
    map.Remap(m_Export);
    map.Remap(m_Import);
    map.Remap(m_Restore);
    map.Remap(m_Status);
    map.Remap(m_Save);
}

}  // namespace game
