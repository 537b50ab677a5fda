// SettingsPopup — the three switches (music, sounds, vibration), the store page, the privacy
// policy, the privacy settings (UIPrivacySettingsButton, where the region has them), the export
// of the local event log (where the platform offers downloads: the web build), and the version
// text.
//
// When it starts its buttons are bound: the three toggles flip their setting (which persists
// itself) and refresh the view; the rate button opens the game's store page without touching
// the rate-us answer (the store's web page `storeWebPageUrl` where the device has no store app);
// the policy button opens `policyUrl`; the export button offers the event log as JSON lines
// (kEventLogFile, every event with its parameters as sent). `UpdateView` shows each on-indicator
// exactly when its setting is on and each off-indicator exactly when it is off (music and sounds
// from the audio player, vibration from the vibrator), shows the export button only where the
// platform can download and there is an event log, and sets the version label to "v0."
// followed by the application's version text.
//
// Frame phase: Start (binding), OnEnable (view), Input (clicks).
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/shell/BasePopup.h"

namespace engine {
class GameObject;
class Runtime;
class TextLabel;
}  // namespace engine

namespace game {

class SettingsPopup : public BasePopup {
public:
    // ---- set in the scene ----------------------------------------------------------------------
    engine::Ref<engine::Button> m_MusicButton;
    engine::Ref<engine::Button> m_SoundsButton;
    engine::Ref<engine::Button> m_VibrationButton;
    engine::Ref<engine::Button> m_RateUs;
    engine::Ref<engine::Button> m_Policy;
    engine::Ref<engine::Button> m_ExportEvents;
    engine::Ref<engine::GameObject> m_MusicOn;
    engine::Ref<engine::GameObject> m_MusicOff;
    engine::Ref<engine::GameObject> m_SoundsOn;
    engine::Ref<engine::GameObject> m_SoundsOff;
    engine::Ref<engine::GameObject> m_VibrationOn;
    engine::Ref<engine::GameObject> m_VibrationOff;
    engine::Ref<engine::TextLabel> m_Version;
    /// The privacy-policy page (ShellSettings::privacyPolicyUrl).
    std::string policyUrl;
    /// The store's web page, for platforms without the store app (ShellSettings).
    std::string storeWebPageUrl;

    static constexpr const char* kVersionPrefix = "v0.";
    static constexpr const char* kEventLogFile = "rushline-events.jsonl";
    static constexpr const char* kEventLogType = "application/x-ndjson";

    void UpdateView() override;
    void ToggleMusic();
    void ToggleSounds();
    void ToggleVibration();
    /// Opens `url` in the platform's browser; false when it could not be opened.
    static bool OpenPolicy(engine::Runtime& runtime, const std::string& url);
    /// Offers the runtime's event log as a download; false without a log or a platform that
    /// can download.
    static bool ExportEventLog(engine::Runtime& runtime);
    static bool CanExportEventLog(engine::Runtime& runtime);

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
