/*
 * Asks before a save takes the place of the current game, then carries out the replacement. Ask
 * keeps the offer in the popup and builds its message, UpdateView copies both to the labels, and
 * Replace works from that same kept offer, so the save written is the one described. Replace
 * depends on its order: save, back up, replace the store, refresh the settings, reload.
 */
#include "game/shell/ReplaceSavePopup.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/TextLabel.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/progress/SaveAndLoad.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SaveKeeper.h"
#include "game/progress/SaveStatus.h"
#include "game/shell/AudioSystem.h"
#include "game/shell/Popup.h"
#include "game/shell/Vibrator.h"

namespace game {
namespace {

// Without a manager, or with an index outside its list, the name is a number counted from 1: index
// 3 gives "Level 4".
std::string LevelName(int index) {
    const GameManager* manager = GameManager::Instance();
    if (manager != nullptr && index >= 0 &&
        static_cast<std::size_t>(index) < manager->Levels().size()) {
        return manager->Levels()[static_cast<std::size_t>(index)]->LevelName();
    }
    return "Level " + std::to_string(index + 1);
}

/// The switches the shell keeps in memory follow the store they now read from.
void FollowSettings(engine::Runtime& runtime) {
    const engine::PreferencesStore* store = runtime.GetService<engine::PreferencesStore>();
    if (store == nullptr) {
        return;
    }
    if (AudioSystem* audio = AudioSystem::Instance(runtime)) {
        // The fallback of 1 means on, so a save that lacks one of these switches turns it on.
        audio->SetMusicActive(store->GetInt(AudioSystem::MusicActiveID, 1) != 0);
        audio->SetSoundsActive(store->GetInt(AudioSystem::SoundsActiveID, 1) != 0);
    }
    if (Vibrator* vibrator = Vibrator::Instance(runtime)) {
        vibrator->SetVibratorActive(store->GetInt(Vibrator::VibratorActiveID, 1) != 0);
    }
}

}  // namespace

ReplaceSavePopup* ReplaceSavePopup::Ask(Offer offer) {
    Popup* root = Popup::Instance();
    auto* popup = root != nullptr
                      ? dynamic_cast<ReplaceSavePopup*>(root->Find(typeid(ReplaceSavePopup)))
                      : nullptr;
    if (popup == nullptr) {
        return nullptr;
    }
    popup->offer_ = std::move(offer);
    // Reads the table from offer_, since the parameter has just been moved from.
    popup->message_ = popup->offer_.question + "\n" +
                      Describe(popup->GetRuntime(), SaveCode::Summarise(popup->offer_.table));
    // Popup::Show returns early for a popup that is already open and would leave the previous
    // offer on its labels, so they are refreshed here.
    if (popup->GetGameObject().ActiveSelf()) {
        popup->UpdateView();
        return popup;
    }
    return Popup::Show<ReplaceSavePopup>();
}

std::string ReplaceSavePopup::Describe(engine::Runtime& runtime, const SaveCode::Summary& summary) {
    std::string text = LevelName(summary.levelIndex);
    if (summary.savedAtUtcTicks) {
        const engine::Calendar& calendar = runtime.GetCalendar();
        // The difference between the two clocks is the time zone's offset in ticks: two hours
        // ahead of UTC gives 72,000,000,000.
        const std::int64_t offset = calendar.LocalNowTicks() - calendar.UtcNowTicks();
        std::string date = SaveFormat::WriteDate(*summary.savedAtUtcTicks + offset);  // …THH:MM:SSZ
        // Position 10 holds the "T", and 16 characters reach to the minute: "2026-12-23T04:11:09Z"
        // becomes "2026-12-23 04:11". A save without a time is described by its level alone.
        date[10] = ' ';
        text += " \xC2\xB7 " + date.substr(0, 16);
    }
    return text;
}

bool ReplaceSavePopup::Replace() {
    engine::Runtime& runtime = GetRuntime();
    SaveKeeper keeper(runtime);
    if (offer_.keepCurrent) {
        if (SaveAndLoad* save = m_Save.Get()) {
            // Saved before the backup is taken, so that the backup includes progress made since
            // the last save.
            save->SaveGame();
        }
        // Must come before the store is replaced: a failure here returns while the player's game
        // is still in place.
        if (!keeper.KeepCurrent()) {
            message_ = kNotKept;
            UpdateView();
            return false;
        }
    }
    // The store logs why a save failed, and the header's notice tells the player; the new game
    // is played all the same, and the old one is on the shelf.
    SaveStatus::Of(runtime).Record(keeper.Replace(offer_.table));
    // Has to follow the replacement, because it reads the switches from the store.
    FollowSettings(runtime);
    runtime.LoadScene(runtime.ActiveSceneName());
    return true;
}

void ReplaceSavePopup::Start() {
    Listen(m_Replace, [this] { Replace(); });
    Listen(m_Cancel, [this] { Close(); });
}

void ReplaceSavePopup::UpdateView() {
    if (engine::TextLabel* title = m_Title.Get()) {
        title->text = offer_.title;
    }
    if (engine::TextLabel* message = m_Message.Get()) {
        message->text = message_;
    }
    if (engine::TextLabel* caption = m_ReplaceCaption.Get()) {
        caption->text = offer_.confirm;
    }
    if (engine::Button* replace = m_Replace.Get()) {
        // Compares the text, not the pointer. After a failed backup the button disappears, and the
        // next Ask sets another message, which brings it back.
        replace->GetGameObject().SetActive(message_ != kNotKept);
    }
}

void ReplaceSavePopup::RemapReferences(const engine::CloneMap& map) {
    BasePopup::RemapReferences(map);
    map.Remap(m_Title);
    map.Remap(m_Message);
    map.Remap(m_Replace);
    map.Remap(m_ReplaceCaption);
    map.Remap(m_Cancel);
    map.Remap(m_Save);
}

}  // namespace game
