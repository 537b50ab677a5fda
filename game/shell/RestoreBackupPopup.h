// RestoreBackupPopup — "Restore backup": the backups kept, newest first, each a button with its
// level and time. A tap offers that backup in ReplaceSavePopup (the current game is kept as a
// backup first). Without any backup it says when one will be kept.
//
// Frame phase: OnEnable (the list is read each time the popup shows), Input (clicks).
#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "game/progress/SaveKeeper.h"
#include "game/shell/BasePopup.h"

namespace engine {
class TextLabel;
}

namespace game {

class RestoreBackupPopup : public BasePopup {
public:
    // ---- set in the scene ----------------------------------------------------------------------
    std::array<engine::Ref<engine::Button>, SaveKeeper::kKept> m_Rows;
    std::array<engine::Ref<engine::TextLabel>, SaveKeeper::kKept> m_RowTexts;
    engine::Ref<engine::TextLabel> m_Message;

    static constexpr const char* kNone =
        "No backups yet. One is kept after every 10 minutes of play.";
    static constexpr const char* kPick =
        "Tap a backup to go back to it. Your game is kept as a backup first.";

    /// Offers backup `row` of the list shown.
    void Pick(std::size_t row);

    void Start() override;
    void UpdateView() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::vector<SaveKeeper::Backup> shown_;
};

}  // namespace game
