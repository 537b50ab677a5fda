/*
 * Shows the kept backups on a fixed set of buttons and passes the tapped one to ReplaceSavePopup.
 * UpdateView reads the list into shown_ and fills the rows from it, and Pick indexes that same
 * list, so a row's number always means the backup the player saw there.
 */
#include "game/shell/RestoreBackupPopup.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "game/shell/ReplaceSavePopup.h"

namespace game {

void RestoreBackupPopup::Start() {
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        // The index is captured by value, so each button keeps its own row number after the loop
        // ends.
        Listen(m_Rows[i], [this, i] { Pick(i); });
    }
}

void RestoreBackupPopup::UpdateView() {
    shown_ = SaveKeeper(GetRuntime()).Backups();
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        // Rows past the end of the list are hidden: with two backups, only rows 0 and 1 stay
        // visible.
        const bool used = i < shown_.size();
        if (engine::Button* row = m_Rows[i].Get()) {
            row->GetGameObject().SetActive(used);
        }
        if (engine::TextLabel* text = m_RowTexts[i].Get(); text != nullptr && used) {
            text->text = ReplaceSavePopup::Describe(GetRuntime(), shown_[i].summary);
        }
    }
    if (engine::TextLabel* message = m_Message.Get()) {
        message->text = shown_.empty() ? kNone : kPick;
    }
}

void RestoreBackupPopup::Pick(std::size_t row) {
    if (row >= shown_.size()) {
        return;
    }
    // The table is copied, so the row can be picked again after a cancel. keepCurrent is left at
    // its default of true, as the question promises.
    ReplaceSavePopup::Ask({.title = "Restore backup",
                           .question = "Go back to this backup? Your game is kept as a backup "
                                       "first.",
                           .confirm = "Restore",
                           .table = shown_[row].table});
}

void RestoreBackupPopup::RemapReferences(const engine::CloneMap& map) {
    BasePopup::RemapReferences(map);
    for (auto& row : m_Rows) {
        map.Remap(row);
    }
    for (auto& text : m_RowTexts) {
        map.Remap(text);
    }
    map.Remap(m_Message);
}

}  // namespace game
