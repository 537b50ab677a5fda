// SaveBackupsPopup — "Save and backups", opened from the settings: export the save as a code,
// import one, or restore a backup.
//
// "Export save" saves the game, then copies the code of the whole store to the clipboard and
// says whether it got there (or that the page shows it to copy by hand). "Import save" reads the
// clipboard and checks the code completely: a code that is empty, foreign, damaged, cut short,
// newer or holds nothing loadable is refused with its message and nothing changes; a good one
// is offered in ReplaceSavePopup, which keeps the current game as a backup before replacing it.
// "Restore backup" opens the list of backups (RestoreBackupPopup).
//
// Frame phase: Input (clicks); the clipboard's answers arrive in the Input phase of a later
// frame, and are dropped when the popup is gone by then.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/Platform.h"
#include "game/shell/BasePopup.h"

namespace engine {
class TextLabel;
}

namespace game {

class SaveAndLoad;

class SaveBackupsPopup : public BasePopup {
public:
    // ---- set in the scene ----------------------------------------------------------------------
    engine::Ref<engine::Button> m_Export;
    engine::Ref<engine::Button> m_Import;
    engine::Ref<engine::Button> m_Restore;
    engine::Ref<engine::TextLabel> m_Status;
    engine::Ref<SaveAndLoad> m_Save;

    static constexpr const char* kHint =
        "Export gives a code that holds your whole game. Keep it somewhere safe, and import it "
        "on any device.";
    static constexpr const char* kCopied = "Save code copied. Paste it somewhere safe.";
    static constexpr const char* kShownToCopy = "Copy the save code from the box on the screen.";
    static constexpr const char* kNoClipboard = "The clipboard cannot be used here.";
    static constexpr const char* kNothingPasted = "Nothing to import: copy a save code first.";

    void Export();
    void Import();
    /// What the clipboard gave for an import.
    void OnPasted(const std::optional<std::string>& text);

    void Start() override;
    void UpdateView() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void SetStatus(const std::string& text);
    void OnCopied(engine::ClipboardCopy result);
};

}  // namespace game
