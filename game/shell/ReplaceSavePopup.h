// ReplaceSavePopup — the question before a save replaces the player's game: an imported code, a
// backup chosen from the list, or the latest backup offered when the store was found damaged.
//
// `Ask` fills it with what would come (its level and time) and shows it. "Replace" (its caption
// the offer's) first saves the game being played and keeps it as a backup when the offer asks
// for that; when the backup cannot be kept nothing is replaced and the popup says so. Then the
// store is replaced, the settings switches follow the new save, and the game scene reloads with
// it. Cancel or the close button leave everything as it was.
//
// Frame phase: Input (clicks). The reload happens at the end of the frame.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/progress/SaveCode.h"
#include "game/shell/BasePopup.h"

namespace engine {
class Runtime;
class TextLabel;
}  // namespace engine

namespace game {

class SaveAndLoad;

class ReplaceSavePopup : public BasePopup {
public:
    struct Offer {
        std::string title;
        std::string question;  ///< above the save's level and time
        std::string confirm;   ///< the caption of the button that replaces
        engine::PreferenceTable table;
        /// The game being played is saved and kept as a backup first.
        bool keepCurrent = true;
    };

    // ---- set in the scene ----------------------------------------------------------------------
    engine::Ref<engine::TextLabel> m_Title;
    engine::Ref<engine::TextLabel> m_Message;
    engine::Ref<engine::Button> m_Replace;
    engine::Ref<engine::TextLabel> m_ReplaceCaption;
    engine::Ref<engine::Button> m_Cancel;
    engine::Ref<SaveAndLoad> m_Save;

    static constexpr const char* kNotKept =
        "Your game could not be kept as a backup, so nothing was replaced.";

    /// Shows the popup for `offer`; nullptr when there is no popup root.
    static ReplaceSavePopup* Ask(Offer offer);
    /// "Harbour · 2026-12-23 04:11": the save's level and its time in the player's time zone.
    static std::string Describe(engine::Runtime& runtime, const SaveCode::Summary& summary);

    /// Replaces the game with the offer's save; false, with the popup's message saying why,
    /// when nothing was replaced.
    bool Replace();

    void Start() override;
    void UpdateView() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    Offer offer_;
    std::string message_;
};

}  // namespace game
