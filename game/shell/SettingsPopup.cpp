/*
 * Binds the settings popup's buttons to the services behind them and draws the view from what
 * those services report. The popup keeps no copy of a setting: a toggle reads the current value
 * from the AudioSystem or Vibrator, writes the opposite back and calls UpdateView, which reads it
 * again. Services are looked up at each use and may be absent; a toggle then changes nothing.
 * Opening the policy and exporting the event log are static and need only a runtime.
 */
#include "game/shell/SettingsPopup.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/TextLabel.h"
#include "game/shell/AudioSystem.h"
#include "game/shell/RateUsPopup.h"
#include "game/shell/Vibrator.h"
#include "sdk/events/EventJsonLines.h"
#include "sdk/events/EventLog.h"

namespace game {
namespace {

// Sets both markers from one value, so at most one of a pair is shown. Either reference may be
// empty and is then skipped.
void ShowPair(const engine::Ref<engine::GameObject>& on, const engine::Ref<engine::GameObject>& off,
              bool value) {
    if (engine::GameObject* o = on.Get()) {
        o->SetActive(value);
    }
    if (engine::GameObject* o = off.Get()) {
        o->SetActive(!value);
    }
}

}  // namespace

void SettingsPopup::Start() {
    Listen(m_MusicButton, [this] { ToggleMusic(); });
    Listen(m_SoundsButton, [this] { ToggleSounds(); });
    Listen(m_VibrationButton, [this] { ToggleVibration(); });
    Listen(m_Policy, [this] { OpenPolicy(GetRuntime(), policyUrl); });
    Listen(m_RateUs, [this] { RateUsPopup::OpenStorePage(GetRuntime(), storeWebPageUrl); });
    Listen(m_ExportEvents, [this] { ExportEventLog(GetRuntime()); });
}

void SettingsPopup::UpdateView() {
    engine::Runtime& runtime = GetRuntime();
    // Without an AudioSystem the music and sound markers stay as they were; the same holds for the
    // vibrator below.
    if (const AudioSystem* audio = AudioSystem::Instance(runtime)) {
        ShowPair(m_MusicOn, m_MusicOff, audio->MusicActive());
        ShowPair(m_SoundsOn, m_SoundsOff, audio->SoundsActive());
    }
    if (const Vibrator* vibrator = Vibrator::Instance(runtime)) {
        ShowPair(m_VibrationOn, m_VibrationOff, vibrator->VibratorActive());
    }
    if (engine::Button* exportEvents = m_ExportEvents.Get()) {
        // Switches the whole object rather than the Button component, so the row itself disappears
        // where no export is possible.
        exportEvents->GetGameObject().SetActive(CanExportEventLog(runtime));
    }
    if (engine::TextLabel* version = m_Version.Get()) {
        const engine::Platform* platform = runtime.GetService<engine::Platform>();
        // A version text of "12" shows as "v0.12"; without a platform service only the prefix is
        // left.
        version->text =
            kVersionPrefix + (platform != nullptr ? platform->ApplicationVersion() : "");
    }
}

void SettingsPopup::ToggleMusic() {
    if (AudioSystem* audio = AudioSystem::Instance(GetRuntime())) {
        audio->SetMusicActive(!audio->MusicActive());
    }
    UpdateView();
}

void SettingsPopup::ToggleSounds() {
    if (AudioSystem* audio = AudioSystem::Instance(GetRuntime())) {
        audio->SetSoundsActive(!audio->SoundsActive());
    }
    UpdateView();
}

void SettingsPopup::ToggleVibration() {
    if (Vibrator* vibrator = Vibrator::Instance(GetRuntime())) {
        vibrator->SetVibratorActive(!vibrator->VibratorActive());
    }
    UpdateView();
}

bool SettingsPopup::OpenPolicy(engine::Runtime& runtime, const std::string& url) {
    engine::Platform* platform = runtime.GetService<engine::Platform>();
    if (platform == nullptr) {
        engine::Log::Warning("settings: no platform service to open the privacy policy");
        return false;
    }
    return platform->OpenUrl(url);
}

bool SettingsPopup::CanExportEventLog(engine::Runtime& runtime) {
    const engine::Platform* platform = runtime.GetService<engine::Platform>();
    // Decides both whether the button is shown and whether ExportEventLog goes ahead, so the two
    // cannot disagree about the conditions.
    return platform != nullptr && platform->CanOfferDownloads() &&
           runtime.GetService<sdk::events::EventLog>() != nullptr;
}

bool SettingsPopup::ExportEventLog(engine::Runtime& runtime) {
    if (!CanExportEventLog(runtime)) {
        return false;
    }
    // The check above has just found the log and the platform, so neither is tested again here.
    // Keep that check first.
    auto* log = runtime.GetService<sdk::events::EventLog>();
    log->WriteBuffered();  // what the SDKs still hold goes in first, as at a pause
    return runtime.GetService<engine::Platform>()->OfferDownload(
        kEventLogFile, kEventLogType, sdk::events::EventJsonLines::Export(log->Store()));
}

void SettingsPopup::RemapReferences(const engine::CloneMap& map) {
    // The base class remaps its own references; the lists below cover this class's. A Ref field
    // added to the popup must be added here too, or a clone would go on pointing at the original's
    // object.
    BasePopup::RemapReferences(map);
    for (engine::Ref<engine::Button>* b : {&m_MusicButton, &m_SoundsButton, &m_VibrationButton,
                                           &m_RateUs, &m_Policy, &m_ExportEvents}) {
        map.Remap(*b);
    }
    for (engine::Ref<engine::GameObject>* o :
         {&m_MusicOn, &m_MusicOff, &m_SoundsOn, &m_SoundsOff, &m_VibrationOn, &m_VibrationOff}) {
        map.Remap(*o);
    }
    map.Remap(m_Version);
}

}  // namespace game
